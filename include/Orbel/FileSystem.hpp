#pragma once

// Path functions and the four file classes. Paths are wide strings; a relative path is taken
// against the current directory of the process. Failures are returned, never thrown.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Orbel/Text.hpp"

namespace orb {

enum class TextEncoding : std::int32_t {
    Default = 0, // the narrow encoding (UTF-8 here), no byte order mark
    UTF8 = 1, // byte order mark EF BB BF
    UTF16LE = 2, // byte order mark FF FE
    UTF16BE = 3, // byte order mark FE FF
};

enum class OpenMode : std::int32_t {
    Trunc = 0, // start the file empty
    Append = 1, // add at the end
};

using ByteArray = std::vector<std::uint8_t>;

namespace FileSystem {
// True when a file or directory (or any other entry) exists at the path.
bool Exists(const std::wstring& path);
// True when the path leads (links followed) to a regular file: not a folder, a named pipe, a
// socket or a device.
bool IsRegularFile(const std::wstring& path);
// The path itself when absolute, else the current directory and the path joined by "/".
std::wstring FullPath(const std::wstring& path);
// The directory part of FullPath(path).
std::wstring ParentPath(const std::wstring& path);
// The file name cut before its last "."; the whole file name when it has no ".".
std::wstring BaseName(const std::wstring& path);
// The file name's text after its last ".", "A"-"Z" lowered; empty without a ".".
std::wstring Extension(const std::wstring& path);
std::wstring CurrentPath();
// Creates the directory and every missing one above it. True when it exists afterwards as a
// directory (an existing one is logged as info); false, with a fail entry, otherwise.
bool CreateDirectories(const std::wstring& path);
// True when ParentPath(path) exists, else CreateDirectories of it.
bool CreateParentDirectories(const std::wstring& path);
// Deletes a file (or any entry that is not a directory) or an empty directory.
bool Remove(const std::wstring& path);
// Gives `from` the name `to`. Without overwrite an existing `to` makes it fail with nothing
// changed; with overwrite an existing `to` is replaced atomically.
bool Rename(const std::wstring& from, const std::wstring& to, bool overwrite);
// A regular file's size; for a directory the sum of the files below it; 0 when missing.
std::int64_t Size(const std::wstring& path);
// From the byte order mark in the first bytes; Default without one (or without the file).
TextEncoding DetectEncoding(const std::wstring& path);
// Creates a new empty file named "tmp..." in the temporary folder and returns its path
// (empty when it cannot be created).
std::wstring TemporaryFilePath();
// The last modification time in local time; nothing when the entry cannot be examined.
std::optional<DateTime> LastWriteTime(const std::wstring& path);
// Why the last save of a file on this thread (Image::save, Wave::save) failed, in words for the
// user; empty after a save that succeeded.
std::wstring LastSaveError();
} // namespace FileSystem

class CBinaryReader;
class CBinaryWriter;
class CTextReader;
class CTextWriter;

// Reads bytes. Copies share one open file, closed with the last copy.
class BinaryReader {
public:
    BinaryReader();
    explicit BinaryReader(const std::wstring& path);

    bool open(const std::wstring& path);
    bool isOpened() const;
    void close();
    const std::wstring& path() const;
    std::int64_t size() const;

    // Bytes actually read (fewer than asked near the end, 0 when closed).
    std::int64_t read(void* destination, std::int64_t count);
    // min(count, size - position) bytes from the current position.
    ByteArray read(std::int64_t count);
    // The remaining bytes.
    ByteArray readAll();
    // Current position; -1 when the stream has failed or is closed.
    std::int64_t position() const;
    // Moves (clearing an end-of-file condition first) and returns the new position.
    std::int64_t setPosition(std::int64_t position);

private:
    std::shared_ptr<CBinaryReader> m_state;
};

// Writes bytes. Copies share one open file, closed with the last copy.
class BinaryWriter {
public:
    BinaryWriter();
    BinaryWriter(const std::wstring& path, OpenMode mode = OpenMode::Trunc);

    // Creates missing parent directories, then opens emptied (Trunc) or at the end (Append).
    bool open(const std::wstring& path, OpenMode mode = OpenMode::Trunc);
    bool isOpened() const;
    // Flushes and closes; false when buffered bytes could not be written (full disk, I/O error)
    // or an earlier write failed.
    bool close();
    const std::wstring& path() const;

    // The number of bytes the file took: less than count once a write has failed.
    std::int64_t write(const void* source, std::int64_t count);
    std::int64_t write(const ByteArray& bytes) { return write(bytes.data(), static_cast<std::int64_t>(bytes.size())); }
    // True while no write has failed since the file was opened.
    bool isGood() const;

private:
    std::shared_ptr<CBinaryWriter> m_state;
};

// Reads lines of Unicode text, skipping a byte order mark.
class TextReader {
public:
    TextReader();
    // Without an encoding it is detected from the byte order mark.
    explicit TextReader(const std::wstring& path, std::optional<TextEncoding> encoding = std::nullopt);

    bool open(const std::wstring& path, std::optional<TextEncoding> encoding = std::nullopt);
    bool isOpened() const;
    void close();
    const std::wstring& path() const;
    TextEncoding encoding() const;

    // False when closed or when an earlier read reached the end; otherwise the next line
    // without its line end (a carriage return before the line feed is part of the line end;
    // in UTF-16 files every carriage return is dropped).
    bool readLine(std::wstring& line);

private:
    std::shared_ptr<CTextReader> m_state;
};

// Writes Unicode text. Lines end with a single line feed.
class TextWriter {
public:
    TextWriter();
    TextWriter(const std::wstring& path, OpenMode mode = OpenMode::Trunc, TextEncoding encoding = TextEncoding::UTF8);

    // Trunc: the caller's encoding. Append to a non-empty file: the file's own encoding (by its
    // byte order mark; Default without one); append to an empty file: UTF8.
    bool open(const std::wstring& path, OpenMode mode, TextEncoding encoding = TextEncoding::UTF8);
    bool open(const std::wstring& path, TextEncoding encoding = TextEncoding::UTF8) {
        return open(path, OpenMode::Trunc, encoding);
    }
    bool isOpened() const;
    // Flushes and closes; false when buffered text could not be written or a write failed.
    bool close();
    const std::wstring& path() const;
    TextEncoding encoding() const;

    // Appends the text, encoded. False when closed or when the file did not take it.
    bool write(std::wstring_view text);
    bool writeln(std::wstring_view text);
    // True while no write has failed since the file was opened.
    bool isGood() const;

private:
    std::shared_ptr<CTextWriter> m_state;
};

} // namespace orb
