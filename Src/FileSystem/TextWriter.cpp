/*
 * Writes wide text to a file as UTF-8 or UTF-16 bytes. The stream, its path, encoding and failure
 * flag live in one shared state object: open closes what was there and fills it anew, and write
 * encodes into a byte string that goes to the stream in one call. A short write sets the failure
 * flag, which later writes keep reporting until open clears it.
 */
#include <sys/stat.h>

#include "FileSystem/CTextWriter.hpp"
#include "FileSystem/WriterOpening.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Text/Unicode.hpp"

namespace orb {

namespace {
// False as well when fstat fails, in which case no byte order mark is written.
bool IsEmptyFile(std::FILE* file) {
    struct stat info {};
    return ::fstat(fileno(file), &info) == 0 && info.st_size == 0;
}
} // namespace

TextWriter::TextWriter() : m_state(std::make_shared<CTextWriter>()) {}

TextWriter::TextWriter(const std::wstring& path, OpenMode mode, TextEncoding encoding) : TextWriter() {
    open(path, mode, encoding);
}

bool TextWriter::open(const std::wstring& path, OpenMode mode, TextEncoding encoding) {
    CTextWriter& state = *m_state;
    state.close();
    // Appending ignores the caller's encoding: a file with content goes on in the encoding
    // detected for it, any other becomes UTF-8. This is settled before the file is opened, since
    // opening may create it.
    if (mode == OpenMode::Append) {
        encoding = FileSystem::Size(path) != 0 ? FileSystem::DetectEncoding(path) : TextEncoding::UTF8;
    }
    state.encoding = encoding;
    state.utf16 = encoding == TextEncoding::UTF16LE || encoding == TextEncoding::UTF16BE;
    std::FILE* file = OpenForWriting(path, mode, m_state->buffer);
    if (!file) {
        Log(LogLevel::Fail, L"TextWriter \"", path, L"\" のオープンに失敗しました。");
        return false;
    }
    state.file = file;
    state.fullPath = FileSystem::FullPath(path);
    state.failed = false;
    state.byteOrderMarkPending = false;
    const bool empty = IsEmptyFile(file);
    if (empty) {
        if (encoding == TextEncoding::UTF8) {
            // The UTF-8 mark waits for the first non-empty text, so a file that is opened and
            // closed unused stays at zero bytes. The UTF-16 marks are written at once.
            state.byteOrderMarkPending = true;
        } else if (encoding == TextEncoding::UTF16LE) {
            state.failed = std::fwrite("\xFF\xFE", 1, 2, file) != 2;
        } else if (encoding == TextEncoding::UTF16BE) {
            state.failed = std::fwrite("\xFE\xFF", 1, 2, file) != 2;
        }
    }
    return true;
}

bool TextWriter::isOpened() const { return m_state->file != nullptr; }

bool TextWriter::close() { return m_state->close(); }

const std::wstring& TextWriter::path() const { return m_state->fullPath; }

TextEncoding TextWriter::encoding() const { return m_state->encoding; }

bool TextWriter::write(std::wstring_view text) {
    CTextWriter& state = *m_state;
    if (!state.file)
        return false;
    std::string bytes;
    switch (state.encoding) {
    case TextEncoding::UTF16LE: unicode::EncodeUtf16(bytes, text, false); break;
    case TextEncoding::UTF16BE: unicode::EncodeUtf16(bytes, text, true); break;
    case TextEncoding::UTF8:
        if (state.byteOrderMarkPending && !text.empty()) {
            bytes = "\xEF\xBB\xBF";
            state.byteOrderMarkPending = false;
        }
        unicode::EncodeUtf8(bytes, text);
        break;
    case TextEncoding::Default:
    default: unicode::EncodeUtf8(bytes, text); break;
    }
    // Empty text adds no bytes and only reports whether an earlier write failed.
    if (bytes.empty())
        return !state.failed;
    if (std::fwrite(bytes.data(), 1, bytes.size(), state.file) != bytes.size())
        state.failed = true;
    return !state.failed;
}

bool TextWriter::writeln(std::wstring_view text) {
    const bool wrote = write(text);
    // The line end is written even when the text failed, hence the call stands first. On a fresh
    // UTF-8 file an empty line gives EF BB BF 0A.
    return write(L"\n") && wrote;
}

bool TextWriter::isGood() const { return m_state->file && !m_state->failed && !std::ferror(m_state->file); }

} // namespace orb
