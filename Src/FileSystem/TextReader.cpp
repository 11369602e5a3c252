/*
 * Reads a text file line by line into wide strings. Opening settles the encoding, then leaves the
 * stream at the first byte of text, past a byte order mark if there is one. Each readLine call
 * then collects the raw units of one line and decodes them together, so no character is split
 * between two decoding steps. File, encoding and end flag live in the shared state object, and the
 * reading position is that of the stdio stream.
 */
#include "FileSystem/CTextReader.hpp"
#include "FileSystem/NativePath.hpp"
#include "FileSystem/OpenFile.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Text/Unicode.hpp"

namespace orb {

TextReader::TextReader() : m_state(std::make_shared<CTextReader>()) {}

TextReader::TextReader(const std::wstring& path, std::optional<TextEncoding> encoding) : TextReader() {
    open(path, encoding);
}

bool TextReader::open(const std::wstring& path, std::optional<TextEncoding> encoding) {
    CTextReader& state = *m_state;
    state.close();
    // DetectEncoding opens and closes the file on its own, so the stream opened below still starts
    // at the first byte.
    state.encoding = encoding ? *encoding : FileSystem::DetectEncoding(path);
    state.utf16 = state.encoding == TextEncoding::UTF16LE || state.encoding == TextEncoding::UTF16BE;
    std::FILE* file = OpenFile(NativePath(path), "rb");
    if (!file) {
        Log(LogLevel::Fail, L"TextReader \"", path, L"\" のオープンに失敗しました。");
        return false;
    }
    state.file = file;
    state.fullPath = FileSystem::FullPath(path);
    if (state.utf16) {
        // Either mark is skipped, whatever byte order was chosen.
        unsigned char mark[2] = {0, 0};
        const std::size_t got = std::fread(mark, 1, 2, file);
        const bool hasMark = got == 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF));
        // The bytes just read are text, or the file is shorter than a mark; going back keeps them
        // for the first line.
        if (!hasMark)
            std::rewind(file);
    } else if (state.encoding == TextEncoding::UTF8) {
        unsigned char mark[3] = {0, 0, 0};
        const std::size_t got = std::fread(mark, 1, 3, file);
        const bool hasMark = got == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF;
        if (!hasMark)
            std::rewind(file);
    }
    return true;
}

bool TextReader::isOpened() const { return m_state->file != nullptr; }

void TextReader::close() { m_state->close(); }

const std::wstring& TextReader::path() const { return m_state->fullPath; }

TextEncoding TextReader::encoding() const { return m_state->encoding; }

// The end of the file also ends a line, and only the call after that returns false. "a\n" thus
// gives "a", then an empty line, then false; an empty file gives one empty line.
bool TextReader::readLine(std::wstring& line) {
    CTextReader& state = *m_state;
    if (!state.file || state.reachedEnd)
        return false;
    line.clear();
    std::FILE* file = state.file;
    if (state.utf16) {
        const bool bigEndian = state.encoding == TextEncoding::UTF16BE;
        std::u16string units;
        for (;;) {
            // getc_unlocked takes no stream lock, so two threads must not read through the same
            // state at once.
            const int first = getc_unlocked(file);
            const int second = first == EOF ? EOF : getc_unlocked(file);
            // A single byte left at the end makes no full unit and is dropped.
            if (second == EOF) {
                state.reachedEnd = true;
                break;
            }
            // Bytes 42 30 give 0x3042 in little-endian order and 0x4230 in big-endian order.
            const auto unit = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
            if (unit == u'\n')
                break;
            if (unit != u'\r')
                units += unit;
        }
        unicode::DecodeUtf16(units, line);
        return true;
    }
    std::string bytes;
    for (;;) {
        const int c = getc_unlocked(file);
        if (c == EOF) {
            state.reachedEnd = true;
            break;
        }
        if (c == '\n') {
            // A carriage return before the line feed belongs to the line end.
            if (!bytes.empty() && bytes.back() == '\r')
                bytes.pop_back();
            break;
        }
        bytes += static_cast<char>(c);
    }
    // Everything but UTF-16 is decoded here, Default included. Splitting at the line feed byte
    // beforehand is sound because UTF-8 never uses that byte inside a longer character.
    unicode::DecodeUtf8Lenient(bytes, line);
    return true;
}

} // namespace orb
