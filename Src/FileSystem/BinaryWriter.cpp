/*
 * Writes binary files through a shared CBinaryWriter, which collects failures from single writes
 * until close() reports them.
 */
#include "FileSystem/CBinaryWriter.hpp"
#include "FileSystem/WriterOpening.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"

namespace orb {

BinaryWriter::BinaryWriter() : m_state(std::make_shared<CBinaryWriter>()) {}

BinaryWriter::BinaryWriter(const std::wstring& path, OpenMode mode) : BinaryWriter() { open(path, mode); }

bool BinaryWriter::open(const std::wstring& path, OpenMode mode) {
    m_state->close();
    // The stream uses the buffer kept beside it in the state, so that buffer must outlive the open
    // file.
    std::FILE* file = OpenForWriting(path, mode, m_state->buffer);
    if (!file) {
        Log(LogLevel::Fail, L"BinaryWriter \"", path, L"\" のオープンに失敗しました。");
        return false;
    }
    m_state->file = file;
    m_state->fullPath = FileSystem::FullPath(path);
    return true;
}

bool BinaryWriter::isOpened() const { return m_state->file != nullptr; }

bool BinaryWriter::close() { return m_state->close(); }

const std::wstring& BinaryWriter::path() const { return m_state->fullPath; }

std::int64_t BinaryWriter::write(const void* source, std::int64_t count) {
    if (!m_state->file || !source || count <= 0)
        return 0;
    const std::size_t written = std::fwrite(source, 1, static_cast<std::size_t>(count), m_state->file);
    // A short write is remembered, so a later successful write cannot hide it from isGood() or
    // close().
    if (written < static_cast<std::size_t>(count))
        m_state->failed = true;
    return static_cast<std::int64_t>(written);
}

// Written bytes may still be in the stream's buffer, so only close(), which flushes, can tell
// whether the file took them all.
bool BinaryWriter::isGood() const { return m_state->file && !m_state->failed && !std::ferror(m_state->file); }

} // namespace orb
