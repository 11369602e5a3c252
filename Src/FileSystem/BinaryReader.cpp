/*
 * Reads binary files through a CBinaryReader held by shared pointer, which owns the C stream.
 * open() records the full path and the size, and the reads that return a ByteArray use that size
 * as their limit.
 */
#include <algorithm>

#include "FileSystem/CBinaryReader.hpp"
#include "FileSystem/NativePath.hpp"
#include "FileSystem/OpenFile.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"

namespace orb {

BinaryReader::BinaryReader() : m_state(std::make_shared<CBinaryReader>()) {}

BinaryReader::BinaryReader(const std::wstring& path) : BinaryReader() { open(path); }

bool BinaryReader::open(const std::wstring& path) {
    // The previous file is closed first, so a failed open leaves the reader closed.
    m_state->close();
    std::FILE* file = OpenFile(NativePath(path), "rb");
    if (!file) {
        Log(LogLevel::Fail, L"BinaryReader \"", path, L"\" のオープンに失敗しました。");
        return false;
    }
    m_state->file = file;
    m_state->fullPath = FileSystem::FullPath(path);
    m_state->size = FileSystem::Size(m_state->fullPath);
    return true;
}

bool BinaryReader::isOpened() const { return m_state->file != nullptr; }

void BinaryReader::close() { m_state->close(); }

const std::wstring& BinaryReader::path() const { return m_state->fullPath; }

std::int64_t BinaryReader::size() const { return m_state->size; }

std::int64_t BinaryReader::read(void* destination, std::int64_t count) {
    if (!m_state->file || !destination || count <= 0)
        return 0;
    return static_cast<std::int64_t>(std::fread(destination, 1, static_cast<std::size_t>(count), m_state->file));
}

ByteArray BinaryReader::read(std::int64_t count) {
    const std::int64_t at = position();
    if (at < 0 || count <= 0)
        return {};
    // The count is capped at what remains: with size 100 and position 90, asking for 50 allocates
    // 10 bytes. A position past the end gives none. The resize below then cuts the array to what
    // was really read.
    ByteArray bytes(static_cast<std::size_t>(std::min(count, std::max<std::int64_t>(0, size() - at))));
    bytes.resize(static_cast<std::size_t>(read(bytes.data(), static_cast<std::int64_t>(bytes.size()))));
    return bytes;
}

// Reads from the current position, not from the start of the file.
ByteArray BinaryReader::readAll() { return read(size()); }

std::int64_t BinaryReader::position() const {
    if (!m_state->file || std::ferror(m_state->file))
        return -1;
    return static_cast<std::int64_t>(::ftello(m_state->file));
}

std::int64_t BinaryReader::setPosition(std::int64_t position) {
    if (!m_state->file)
        return -1;
    // position() reports -1 while the stream's error flag is set, so the flag is cleared before
    // seeking. The return value is the position actually reached, not the one asked for.
    std::clearerr(m_state->file);
    ::fseeko(m_state->file, static_cast<off_t>(position), SEEK_SET);
    return this->position();
}

} // namespace orb
