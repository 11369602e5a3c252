/*
 * Turns the bytes of a Standard MIDI File into one list of timed events. ReadStandardMidiFile
 * loads the bytes and ParseStandardMidiFile checks the header, then reads the tracks back to back
 * through one shared cursor, each starting where the one before ended. Format 0 uses its first
 * track's list as it is, while other formats go through MergeTracks. Event data is copied into the
 * caller's heap, so the file's bytes may go once parsing returns. A failure in one event rejects
 * the whole file, and what was already allocated stays in the heap until that is destroyed.
 */
#include "Audio/Midi/SmfReader.hpp"

#include "Audio/Midi/TrackMerge.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"

#include <cstring>
#include <vector>

namespace orb {

namespace {

// A malformed event can give two entries: a warning with the detail, then kBadTrack at fail level
// from ParseStandardMidiFile.
const wchar_t* const kOpenFailed = L"Midi ファイルのオープンに失敗しました。";
const wchar_t* const kBadTrack = L"Midi ファイルに不正なトラックが存在します。";
const wchar_t* const kBadStatus = L"Midi ファイルのステータスバイトが不正です。";
const wchar_t* const kBadFixedLength = L"Midi ファイルの固定長メタイベントのデータ長が不正です。";
const wchar_t* const kBadMetaEvent = L"Midi ファイルに不正なメタイベントがあります。";

// Reads big-endian numbers and variable-length quantities, never past the end of the bytes.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // The position never passes the size, so this subtraction cannot wrap.
    std::size_t remaining() const { return m_bytes.size() - m_position; }

    bool readByte(std::uint8_t& value) {
        if (remaining() < 1) {
            return false;
        }
        value = m_bytes[m_position++];
        return true;
    }

    // Holds at most four bytes, the width of `value`. The bytes 01 E0 give (1 << 8) | 0xE0 = 480.
    // When too few remain, nothing is consumed.
    bool readBigEndian(std::size_t count, std::uint32_t& value) {
        if (remaining() < count) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            value = (value << 8) | m_bytes[m_position++];
        }
        return true;
    }

    // Seven bits per byte, most significant group first, at most four bytes: a fourth byte
    // that still announces a fifth makes the quantity invalid.
    bool readVariableLength(std::uint32_t& value) {
        // Example: 81 48 gives 1 from the first byte, then (1 << 7) | 0x48 = 200. Four groups make
        // 28 bits, so the largest result is 0x0FFFFFFF.
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = 0;
            if (!readByte(byte)) {
                return false;
            }
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }

    // The parameter type admits only four characters plus the terminator, which is not compared.
    // The tag is consumed only when it matches.
    bool matches(const char (&tag)[5]) {
        if (remaining() < 4 || std::memcmp(m_bytes.data() + m_position, tag, 4) != 0) {
            return false;
        }
        m_position += 4;
        return true;
    }

    // The next `count` bytes, or null when fewer remain.
    const std::uint8_t* take(std::size_t count) {
        // Comparing with what remains, rather than adding `count` to the position, keeps a huge
        // length from overflowing the check.
        if (remaining() < count) {
            return nullptr;
        }
        const std::uint8_t* start = m_bytes.data() + m_position;
        m_position += count;
        return start;
    }

    // Valid only after a successful read; at position 0 the index would wrap.
    void stepBack() { --m_position; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

// The data length a meta type must have; -1 for any length, -2 for an unknown type.
int RequiredMetaLength(std::uint8_t type) {
    switch (type) {
    case 0x00:
    case 0x59: return 2;
    case 0x20:
    case 0x21: return 1;
    case 0x2F: return 0;
    case 0x51: return 3;
    case 0x54: return 5;
    case 0x58: return 4;
    case 0x7F: return -1;
    // The unknown-type result makes ReadMetaEvent fail, and with it the whole file.
    default: return (type >= 0x01 && type <= 0x09) ? -1 : -2;
    }
}

enum class EventResult { Next, EndOfTrack, Failed };

// Copies `length` bytes of the cursor into the heap, after an optional leading byte.
bool CopyData(ByteCursor& cursor, MidiEventHeap& heap, MidiEvent& event, std::uint32_t length, int lead) {
    // Taken before anything is allocated, so a length that runs past the end of the file costs no
    // memory.
    const std::uint8_t* source = cursor.take(length);
    if (!source) {
        return false;
    }
    const std::size_t total = static_cast<std::size_t>(length) + (lead >= 0 ? 1 : 0);
    // With no bytes and no lead, the event keeps its null data and zero length.
    if (total == 0) {
        return true;
    }
    std::uint8_t* target = heap.newBytes(total);
    if (!target) {
        return false;
    }
    std::uint8_t* body = target;
    if (lead >= 0) {
        *body++ = static_cast<std::uint8_t>(lead);
    }
    if (length > 0) {
        std::memcpy(body, source, length);
    }
    event.data = target;
    event.length = static_cast<std::uint32_t>(total);
    return true;
}

EventResult ReadMetaEvent(ByteCursor& cursor, MidiEventHeap& heap, MidiEvent& event) {
    std::uint32_t length = 0;
    if (!cursor.readByte(event.metaType) || !cursor.readVariableLength(length)) {
        return EventResult::Failed;
    }
    const int required = RequiredMetaLength(event.metaType);
    if (required == -2) {
        Log(LogLevel::Warning, kBadMetaEvent);
        return EventResult::Failed;
    }
    // Fixed lengths are enforced before the copy, so a stored tempo event has exactly the three
    // bytes that TempoOf requires.
    if (required >= 0 && length != static_cast<std::uint32_t>(required)) {
        Log(LogLevel::Warning, kBadFixedLength);
        return EventResult::Failed;
    }
    if (!CopyData(cursor, heap, event, length, -1)) {
        return EventResult::Failed;
    }
    return event.metaType == 0x2F ? EventResult::EndOfTrack : EventResult::Next;
}

// Reads what follows the status byte, which ReadTrack has already set. The tests for 0xF0, 0xF7
// and 0xFF must come before the one for statuses above 0xF0, which would otherwise take 0xF7 and
// 0xFF as events without data.
EventResult ReadEventBody(ByteCursor& cursor, MidiEventHeap& heap, MidiEvent& event) {
    const std::uint8_t status = event.status;
    std::uint32_t length = 0;
    // Reached when a track's first event has no status byte of its own, because the running status
    // starts at 0.
    if (status < 0x80) {
        Log(LogLevel::Warning, kBadStatus);
        return EventResult::Failed;
    }
    // Program change and channel pressure have a single data byte, so data2 stays 0.
    if (status >= 0xC0 && status <= 0xDF) {
        return cursor.readByte(event.data1) ? EventResult::Next : EventResult::Failed;
    }
    if (status == 0xF0) {
        // Stored with its 0xF0 in front, ready to be sent as one long message.
        if (!cursor.readVariableLength(length) || !CopyData(cursor, heap, event, length, 0xF0)) {
            return EventResult::Failed;
        }
        return EventResult::Next;
    }
    if (status == 0xF7) {
        // The escape form: a length and bytes to be sent as they are; kept, not played.
        if (!cursor.readVariableLength(length) || !CopyData(cursor, heap, event, length, -1)) {
            return EventResult::Failed;
        }
        return EventResult::Next;
    }
    if (status == 0xFF) {
        return ReadMetaEvent(cursor, heap, event);
    }
    if (status > 0xF0) {
        return EventResult::Next; // system common and real-time bytes carry no data here
    }
    // Only 0x80-0xBF and 0xE0-0xEF get here, all with two data bytes; && keeps the reads in file
    // order.
    return cursor.readByte(event.data1) && cursor.readByte(event.data2) ? EventResult::Next : EventResult::Failed;
}

// Reads one "MTrk" chunk into a list of its own, ending with its end-of-track node. The
// chunk length is not trusted: the events themselves say where the track ends.
MidiEvent* ReadTrack(ByteCursor& cursor, MidiEventHeap& heap) {
    std::uint32_t chunkLength = 0;
    if (!cursor.matches("MTrk") || !cursor.readBigEndian(4, chunkLength)) {
        return nullptr;
    }
    MidiEvent* first = heap.newEvent();
    MidiEvent* event = first;
    std::uint8_t runningStatus = 0;
    while (event) {
        std::uint8_t byte = 0;
        if (!cursor.readVariableLength(event->delta) || !cursor.readByte(byte)) {
            return nullptr;
        }
        event->status = byte;
        // A clear top bit marks a data byte: the previous status applies again and the byte is
        // given back for ReadEventBody. After 90 3C 64, the bytes 00 40 64 are delta 0 and another
        // 0x90 event with data 40 64.
        if (byte < 0x80) {
            event->status = runningStatus;
            cursor.stepBack();
        }
        const EventResult result = ReadEventBody(cursor, heap, *event);
        if (result == EventResult::Failed) {
            return nullptr;
        }
        // The end-of-track node stays in the list, as the node without a successor that
        // MergeTracks looks for.
        if (result == EventResult::EndOfTrack) {
            return first;
        }
        runningStatus = event->status;
        event->next = heap.newEvent();
        event = event->next;
    }
    // The loop ends here only when the heap could not supply another node.
    return nullptr;
}

} // namespace

std::optional<std::uint32_t> TempoOf(const MidiEvent& event) {
    if (event.status != 0xFF || event.metaType != 0x51 || event.length != 3 || !event.data) {
        return std::nullopt;
    }
    // Example: 07 A1 20 gives 0x07A120 = 500000 microseconds per quarter note, or 120 beats per
    // minute.
    return (std::uint32_t{event.data[0]} << 16) | (std::uint32_t{event.data[1]} << 8) | event.data[2];
}

double PlayingTimeMilliseconds(const MidiEvent* head, std::uint16_t division) {
    if (division == 0) {
        return 0.0;
    }
    double total = 0.0;
    std::uint32_t tempo = 500000;
    for (const MidiEvent* event = head; event; event = event->next) {
        // Dividing by 1000.0 first keeps the whole product in floating point. With tempo 500000
        // and division 480, a delta of 960 adds 500 * 960 / 480 = 1000 ms.
        total += tempo / 1000.0 * event->delta / division;
        if (const std::optional<std::uint32_t> newTempo = TempoOf(*event)) {
            tempo = *newTempo;
        }
    }
    return total;
}

bool ParseStandardMidiFile(std::span<const std::uint8_t> bytes, MidiEventHeap& heap, MidiSong& song) {
    ByteCursor cursor(bytes);
    std::uint32_t headerLength = 0;
    if (!cursor.matches("MThd") || !cursor.readBigEndian(4, headerLength) || headerLength != 6) {
        return false;
    }
    std::uint32_t format = 0, trackCount = 0, division = 0;
    if (!cursor.readBigEndian(2, format) || !cursor.readBigEndian(2, trackCount) ||
        !cursor.readBigEndian(2, division)) {
        return false;
    }
    // A division of 0 would make every time infinite, and a single-track file needs its track.
    if (division == 0 || (format == 0 && trackCount == 0)) {
        return false;
    }
    // Each value was read from two bytes, so the narrowing loses nothing.
    song.format = static_cast<std::uint16_t>(format);
    song.trackCount = static_cast<std::uint16_t>(trackCount);
    song.division = static_cast<std::uint16_t>(division);

    std::vector<MidiEvent*> tracks;
    tracks.reserve(trackCount);
    for (std::uint32_t i = 0; i < trackCount; ++i) {
        MidiEvent* track = ReadTrack(cursor, heap);
        if (!track) {
            Log(LogLevel::Fail, kBadTrack);
            return false;
        }
        tracks.push_back(track);
    }
    // front() has an element here, since format 0 with no tracks was refused above. Another format
    // with no tracks yields a single zero-filled node, which counts as success.
    song.head = format == 0 ? tracks.front() : MergeTracks(tracks, heap);
    return song.head != nullptr;
}

bool ReadStandardMidiFile(const std::wstring& path, MidiEventHeap& heap, MidiSong& song) {
    BinaryReader reader;
    if (!reader.open(path)) {
        Log(LogLevel::Fail, kOpenFailed);
        return false;
    }
    // An empty result is rejected by the "MThd" check.
    const ByteArray bytes = reader.readAll();
    reader.close();
    return ParseStandardMidiFile(bytes, heap, song);
}

} // namespace orb
