#include "Image/ReplaceFile.hpp"

#include "Orbel/FileSystem.hpp"

#include <atomic>
#include <unistd.h>

namespace orb {

namespace {

// A name in the target's own folder (so the final rename stays on one file system) that no
// other writer of this process or another one uses.
std::wstring TemporaryNameBeside(const std::wstring& path) {
    static std::atomic<std::uint64_t> counter{0};
    const std::size_t separator = path.find_last_of(L"/\\");
    const std::wstring folder = separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
    const std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    return folder + L"." + name + L"." + std::to_wstring(::getpid()) + L"-" + std::to_wstring(++counter) + L".tmp";
}

} // namespace

bool WriteFileReplacing(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || path.empty()) {
        return false;
    }
    if (!FileSystem::CreateParentDirectories(path)) {
        return false;
    }
    const std::wstring temporary = TemporaryNameBeside(path);
    BinaryWriter writer;
    if (!writer.open(temporary, OpenMode::Trunc)) {
        return false;
    }
    const std::int64_t written = writer.write(bytes);
    bool ok = written == static_cast<std::int64_t>(bytes.size()) && writer.isGood();
    ok = writer.close() && ok;
    if (ok) {
        ok = FileSystem::Rename(temporary, path, true);
    }
    if (!ok) {
        FileSystem::Remove(temporary);
    }
    return ok;
}

} // namespace orb
