#pragma once

/// \file
/// Path functions and the four file classes. Paths are wide strings; a relative path is taken
/// against the current directory of the process. Failures are returned, never thrown.
///
/// A path holding a NUL character or a value that is no Unicode scalar value names no file:
/// the functions then give false, 0 or an empty value. Everything here works without the
/// engine running.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Orbel/Text.hpp"

namespace orb {

/// The encodings of text files.
enum class TextEncoding : std::int32_t {
    Default = 0, ///< The narrow encoding (UTF-8 here), no byte order mark.
    UTF8 = 1, ///< UTF-8, byte order mark EF BB BF.
    UTF16LE = 2, ///< UTF-16 little-endian, byte order mark FF FE.
    UTF16BE = 3, ///< UTF-16 big-endian, byte order mark FE FF.
};

/// How a writer opens an existing file.
enum class OpenMode : std::int32_t {
    Trunc = 0, ///< Start the file empty.
    Append = 1, ///< Add at the end.
};

/// Bytes read from or written to a file.
using ByteArray = std::vector<std::uint8_t>;

/// Paths, folders and file information.
namespace FileSystem {
/// True when a file or directory (or any other entry) exists at the path. A symbolic link is
/// not followed: a link to nothing exists.
bool Exists(const std::wstring& path);
/// True when the path leads (links followed) to a regular file: not a folder, a named pipe, a
/// socket or a device.
bool IsRegularFile(const std::wstring& path);
/// The path itself when absolute, else the current directory and the path joined by "/"
/// ("." and ".." are kept as they are).
std::wstring FullPath(const std::wstring& path);
/// The directory part of FullPath(path), trailing "/" ignored ("/" for an entry of the root).
std::wstring ParentPath(const std::wstring& path);
/// The file name cut before its last "."; the whole file name when it has no ".".
std::wstring BaseName(const std::wstring& path);
/// The file name's text after its last ".", "A"-"Z" lowered; empty without a ".".
std::wstring Extension(const std::wstring& path);
/// The current directory of the process (empty when it cannot be read).
std::wstring CurrentPath();
/// Creates the directory and every missing one above it. True when it exists afterwards as a
/// directory (an existing one is logged as info); false, with a fail entry, otherwise.
bool CreateDirectories(const std::wstring& path);
/// True when ParentPath(path) exists, else CreateDirectories of it.
bool CreateParentDirectories(const std::wstring& path);
/// Deletes a file (or any entry that is not a directory) or an empty directory. A symbolic link
/// is removed itself, not what it leads to. False, without an entry, when nothing was removed.
bool Remove(const std::wstring& path);
/// Gives `from` the name `to`. Without overwrite an existing `to` makes it fail with nothing
/// changed; with overwrite an existing `to` is replaced atomically. False, without an entry,
/// when nothing was renamed.
bool Rename(const std::wstring& from, const std::wstring& to, bool overwrite);
/// A regular file's size; for a directory the sum of the files below it; 0 when missing.
/// Links below a directory are not counted; 0 for other entries (pipes, devices).
std::int64_t Size(const std::wstring& path);
/// From the byte order mark in the first bytes; Default without one (or without the file).
/// Only a regular file is looked into.
TextEncoding DetectEncoding(const std::wstring& path);
/// Creates a new empty file named "tmp..." in the temporary folder (`TMPDIR`, else "/tmp") and
/// returns its path (empty when it cannot be created). The caller removes it.
std::wstring TemporaryFilePath();
/// The last modification time in local time; nothing when the entry cannot be examined.
std::optional<DateTime> LastWriteTime(const std::wstring& path);
/// Why the last save of a file on this thread (Image::save, Wave::save) failed, in words for the
/// user; empty after a save that succeeded.
std::wstring LastSaveError();
} // namespace FileSystem

class CBinaryReader;
class CBinaryWriter;
class CTextReader;
class CTextWriter;

/// Reads bytes. Copies share one open file, closed with the last copy.
class BinaryReader {
public:
    /// A reader with no file open.
    BinaryReader();
    /// Opens the file at `path` (see open()); check isOpened().
    explicit BinaryReader(const std::wstring& path);

    /// Closes the file held, then opens the regular file at `path` for reading.
    ///
    /// False, with a fail entry, when it cannot be opened; a folder, named pipe, socket or
    /// device is refused without waiting on it (a named pipe, socket or device with a second
    /// entry saying it is not a regular file).
    bool open(const std::wstring& path);
    /// True while a file is open.
    bool isOpened() const;
    /// Closes the file (for every copy).
    void close();
    /// The full path of the file opened last (empty before the first open).
    const std::wstring& path() const;
    /// The file's size in bytes, as it was when it was opened.
    std::int64_t size() const;

    /// Reads up to `count` bytes into `destination`. Bytes actually read (fewer than asked near
    /// the end, 0 when closed).
    std::int64_t read(void* destination, std::int64_t count);
    /// min(count, size - position) bytes from the current position.
    ByteArray read(std::int64_t count);
    /// The remaining bytes.
    ByteArray readAll();
    /// Current position; -1 when the stream has failed or is closed.
    std::int64_t position() const;
    /// Moves (clearing an end-of-file condition first) and returns the new position (-1 when
    /// closed).
    std::int64_t setPosition(std::int64_t position);

private:
    std::shared_ptr<CBinaryReader> m_state;
};

/// Writes bytes. Copies share one open file, closed with the last copy.
///
/// Writes go straight into the file, which holds partial contents while it is written: for a
/// file of the user's, write to another name and Rename() it into place.
class BinaryWriter {
public:
    /// A writer with no file open.
    BinaryWriter();
    /// Opens the file at `path` (see open()); check isOpened().
    BinaryWriter(const std::wstring& path, OpenMode mode = OpenMode::Trunc);

    /// Creates missing parent directories, then opens emptied (Trunc) or at the end (Append).
    ///
    /// Closes the file held first. Opens a regular file (made when missing) or a character
    /// device such as a terminal; false, with a fail entry, when the file cannot be opened (a
    /// folder, named pipe or socket is refused without waiting on it).
    bool open(const std::wstring& path, OpenMode mode = OpenMode::Trunc);
    /// True while a file is open.
    bool isOpened() const;
    /// Flushes and closes; false when buffered bytes could not be written (full disk, I/O error)
    /// or an earlier write failed. True when no file was open.
    bool close();
    /// The full path of the file opened last (empty before the first open).
    const std::wstring& path() const;

    /// The number of bytes the file took: less than count once a write has failed.
    /// Writes are buffered: a failure may show only at close().
    std::int64_t write(const void* source, std::int64_t count);
    /// Writes all the bytes; the number the file took.
    std::int64_t write(const ByteArray& bytes) { return write(bytes.data(), static_cast<std::int64_t>(bytes.size())); }
    /// True while no write has failed since the file was opened.
    bool isGood() const;

private:
    std::shared_ptr<CBinaryWriter> m_state;
};

/// Reads lines of Unicode text, skipping a byte order mark.
class TextReader {
public:
    /// A reader with no file open.
    TextReader();
    /// Opens the file at `path` (see open()). Without an encoding it is detected from the byte
    /// order mark.
    explicit TextReader(const std::wstring& path, std::optional<TextEncoding> encoding = std::nullopt);

    /// Closes the file held, then opens the regular file at `path`. Without an encoding it is
    /// detected from the byte order mark (Default, read as UTF-8, without one).
    ///
    /// False, with a fail entry, when the file cannot be opened, as for BinaryReader::open().
    bool open(const std::wstring& path, std::optional<TextEncoding> encoding = std::nullopt);
    /// True while a file is open.
    bool isOpened() const;
    /// Closes the file (for every copy).
    void close();
    /// The full path of the file opened last (empty before the first open).
    const std::wstring& path() const;
    /// The encoding the file is read in.
    TextEncoding encoding() const;

    /// False when closed or when an earlier read reached the end; otherwise the next line
    /// without its line end (a carriage return before the line feed is part of the line end;
    /// in UTF-16 files every carriage return is dropped).
    ///
    /// Bytes that are not valid UTF-8 read as U+FFFD.
    bool readLine(std::wstring& line);

private:
    std::shared_ptr<CTextReader> m_state;
};

/// Writes Unicode text. Lines end with a single line feed.
///
/// A byte order mark starts a new file in UTF8, UTF16LE and UTF16BE (none in Default). As with
/// BinaryWriter, the file holds partial contents while it is written.
class TextWriter {
public:
    /// A writer with no file open.
    TextWriter();
    /// Opens the file at `path` (see open()); check isOpened().
    TextWriter(const std::wstring& path, OpenMode mode = OpenMode::Trunc, TextEncoding encoding = TextEncoding::UTF8);

    /// Opens the file, as BinaryWriter::open() does (missing folders made, a fail entry when it
    /// cannot be opened), in an encoding:
    ///
    /// Trunc: the caller's encoding. Append to a non-empty file: the file's own encoding (by its
    /// byte order mark; Default without one); append to an empty file: UTF8.
    bool open(const std::wstring& path, OpenMode mode, TextEncoding encoding = TextEncoding::UTF8);
    /// Opens the file emptied (Trunc) in `encoding`.
    bool open(const std::wstring& path, TextEncoding encoding = TextEncoding::UTF8) {
        return open(path, OpenMode::Trunc, encoding);
    }
    /// True while a file is open.
    bool isOpened() const;
    /// Flushes and closes; false when buffered text could not be written or a write failed.
    bool close();
    /// The full path of the file opened last (empty before the first open).
    const std::wstring& path() const;
    /// The encoding the file is written in.
    TextEncoding encoding() const;

    /// Appends the text, encoded. False when closed or when the file did not take it.
    bool write(std::wstring_view text);
    /// Appends the text and a line feed. False as for write().
    bool writeln(std::wstring_view text);
    /// True while no write has failed since the file was opened.
    bool isGood() const;

private:
    std::shared_ptr<CTextWriter> m_state;
};

} // namespace orb
