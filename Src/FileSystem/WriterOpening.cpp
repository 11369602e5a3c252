/*
 * Makes a path's missing parent folders, opens the file in binary mode, and attaches the caller's
 * buffer only once there is a stream to attach it to.
 */
#include "FileSystem/WriterOpening.hpp"

#include "FileSystem/NativePath.hpp"
#include "FileSystem/OpenFile.hpp"

namespace orb {

std::FILE* OpenForWriting(const std::wstring& path, OpenMode mode, WriteBuffer& buffer) {
    const std::wstring parent = FileSystem::ParentPath(FileSystem::FullPath(path));
    if (!parent.empty() && !FileSystem::Exists(parent))
        FileSystem::CreateDirectories(parent);
    std::FILE* file = OpenFile(NativePath(path), mode == OpenMode::Append ? "ab" : "wb");
    if (file)
        buffer.attachTo(file);
    return file;
}

} // namespace orb
