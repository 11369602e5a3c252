#include "RecoveryCopy.hpp"

#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"

#include <cstdlib>

namespace tessel {

namespace {

// Writes the bytes beside `path` and renames them over it once they are all there, so that a
// failure (a full disk) leaves what was at `path` as it was and nothing beside it.
bool WriteWhole(const std::wstring& path, const std::string& bytes) {
    const std::wstring partial = path + L".partial";
    bool written = false;
    {
        orb::BinaryWriter writer(partial);
        written = writer.isOpened() &&
            writer.write(bytes.data(), static_cast<std::int64_t>(bytes.size())) ==
                static_cast<std::int64_t>(bytes.size()) &&
            writer.close();
    }
    if (written && orb::FileSystem::Rename(partial, path, true)) {
        return true;
    }
    if (orb::FileSystem::Exists(partial)) {
        orb::FileSystem::Remove(partial);
    }
    return false;
}

} // namespace

std::wstring RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return orb::NarrowToWide(state) + L"/tessel";
    }
    const char* home = std::getenv("HOME");
    return orb::NarrowToWide(home != nullptr ? home : "/tmp") + L"/.local/state/tessel";
}

RecoveryCopy::RecoveryCopy(std::wstring folder, std::chrono::steady_clock::duration interval)
    : m_folder(std::move(folder)), m_path(m_folder + L"/recovery.png"), m_sourceFile(m_folder + L"/recovery-source"),
      m_interval(interval) {}

RecoveryCopy::~RecoveryCopy() { waitForWrite(); }

void RecoveryCopy::waitForWrite() {
    if (m_writer.joinable()) {
        m_writer.join();
    }
}

void RecoveryCopy::update(const orb::Image& canvas, std::uint64_t version, bool unsaved,
                          std::chrono::steady_clock::time_point now) {
    if (!unsaved || (m_haveVersion && version == m_writtenVersion) || m_writing.load()) {
        return;
    }
    if (m_wroteOnce && now - m_lastWrite < m_interval) {
        return;
    }
    waitForWrite();
    m_wroteOnce = true;
    m_lastWrite = now;
    m_writtenVersion = version;
    m_haveVersion = true;
    m_writing = true;
    m_writer = std::thread([this, copy = orb::Image(canvas), source = m_source] {
        if (orb::FileSystem::CreateDirectories(m_folder) || orb::FileSystem::Exists(m_folder)) {
            // The source first: a copy is never read with the name of another picture.
            const bool kept = WriteWhole(m_sourceFile, orb::WideToNarrow(source));
            if (!kept || !copy.save(m_path, orb::ImageFormat::PNG)) {
                orb::LogOnce(orb::LogLevel::Warning, 0x7E55E1, L"復元用のコピー \"" + m_path + L"\" を書けませんでした。");
            }
        }
        m_writing = false;
    });
}

void RecoveryCopy::remove() {
    waitForWrite();
    m_haveVersion = false;
    m_wroteOnce = false;
    for (const std::wstring& file : {m_path, m_sourceFile}) {
        if (orb::FileSystem::Exists(file)) {
            orb::FileSystem::Remove(file);
        }
    }
}

RecoveryCopy::LeftOver RecoveryCopy::leftOver() const {
    LeftOver left;
    if (!orb::FileSystem::Exists(m_path)) {
        return left;
    }
    left.picture = orb::Image::load(m_path);
    orb::BinaryReader reader(m_sourceFile);
    if (reader.isOpened()) {
        const orb::ByteArray bytes = reader.readAll();
        left.source = orb::NarrowToWide(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return left;
}

} // namespace tessel
