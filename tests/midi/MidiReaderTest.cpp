// The file reader against mido (files written and read back by it at test time) and against
// hand-made files for every rule of the format and every damaged-file case.

#include "Audio/Midi/CMidi.hpp"
#include "Audio/Midi/SmfReader.hpp"
#include "midi/RecordingMidiOutput.hpp"
#include "SmfBytes.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace midi_test;
using orb::MidiEvent;

std::wstring Wide(const std::filesystem::path& path) { return path.wstring(); }

// One event as the reference writes it: delta and canonical bytes.
struct ReferenceEvent {
    std::uint32_t delta = 0;
    Bytes bytes;
    bool operator==(const ReferenceEvent&) const = default;
};

// Used by GoogleTest to print mismatches. Each byte is cast to int, as it would otherwise print as
// a character, and the stream goes back to decimal so that the next delta is not written in hex.
std::ostream& operator<<(std::ostream& out, const ReferenceEvent& event) {
    out << event.delta << ":";
    for (std::uint8_t b : event.bytes) {
        out << ' ' << std::hex << int(b) << std::dec;
    }
    return out;
}

// Brings a parsed event into the form of the reference so that both compare byte by byte. A meta
// event becomes 0xFF, its type and its data, without a length; other short messages have three
// bytes, so a program change ends in a 0. An 0xF7 escape also takes the last branch, so its
// skipped bytes don't show in the result.
ReferenceEvent Canonical(const MidiEvent& event) {
    ReferenceEvent out{event.delta, {}};
    if (event.status == 0xFF) {
        out.bytes.push_back(0xFF);
        out.bytes.push_back(event.metaType);
        for (std::uint32_t i = 0; i < event.length; ++i) {
            out.bytes.push_back(event.data[i]);
        }
    } else if (event.status == 0xF0) {
        // The data of a system exclusive event already begins with 0xF0, so the status is not
        // added again.
        out.bytes.assign(event.data, event.data + event.length);
    } else {
        out.bytes = {event.status, event.data1, event.data2};
    }
    return out;
}

struct Reference {
    int format = 0;
    int division = 0;
    double lengthSeconds = 0;
    std::uint32_t endDelta = 0;
    std::vector<ReferenceEvent> events;
};

// Reads one item a line, chosen by its first word; a line that starts with none of the four
// keywords is an event, with a decimal delta followed by hex bytes. A file that can't be opened
// gives an empty Reference, which the test catches by requiring events.
Reference ReadReference(const std::filesystem::path& path) {
    Reference ref;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "format") {
            fields >> ref.format;
        } else if (first == "division") {
            fields >> ref.division;
        } else if (first == "length") {
            fields >> ref.lengthSeconds;
        } else if (first == "end") {
            // The delta before the end of the track is kept apart from the events, because it is
            // compared for format 0 alone.
            fields >> ref.endDelta;
        } else if (!first.empty()) {
            ReferenceEvent event{static_cast<std::uint32_t>(std::stoul(first)), {}};
            std::string hex;
            while (fields >> hex) {
                event.bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
            }
            ref.events.push_back(event);
        }
    }
    return ref;
}

// Files written by mido, with what mido reads back from them.
class MidoReferenceTest : public ::testing::TestWithParam<const char*> {
protected:
    // GoogleTest runs this once for the whole suite, so all parameters share one folder and one
    // run of the script. A failed run is just noted here; each test then reports it through
    // s_made. The quotes keep paths with spaces in one piece.
    static void SetUpTestSuite() {
        s_folder = new TempFolder();
        const std::string command = std::string("/usr/bin/python3 \"") + ORB_SOURCE_DIR +
            "/tests/midi/mido_reference.py\" \"" + s_folder->path().string() + "\"";
        s_made = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    static inline TempFolder* s_folder = nullptr;
    static inline bool s_made = false;
};

TEST_P(MidoReferenceTest, MergedEventsAndPlayingTimeMatchMido) {
    ASSERT_TRUE(s_made) << "the reference script failed";
    const std::filesystem::path midi = s_folder->path() / (std::string(GetParam()) + ".mid");
    const Reference ref = ReadReference(s_folder->path() / (std::string(GetParam()) + ".ref"));
    ASSERT_FALSE(ref.events.empty());

    orb::MidiEventHeap heap;
    orb::MidiSong song;
    ASSERT_TRUE(orb::ReadStandardMidiFile(Wide(midi), heap, song));
    EXPECT_EQ(song.format, ref.format);
    EXPECT_EQ(song.division, ref.division);

    std::vector<ReferenceEvent> ours;
    const MidiEvent* last = nullptr;
    for (const MidiEvent* event = song.head; event; event = event->next) {
        // The last event is left out of the comparison because its form depends on the format; it
        // is checked on its own below.
        if (event->next) {
            ours.push_back(Canonical(*event));
        }
        last = event;
    }
    ASSERT_NE(last, nullptr);
    if (song.format == 0) {
        // A single track keeps its end-of-track event, trailing delta included.
        EXPECT_EQ(last->status, 0xFF);
        EXPECT_EQ(last->metaType, 0x2F);
        EXPECT_EQ(last->delta, ref.endDelta);
    } else {
        // A merged list ends with an empty event.
        EXPECT_EQ(Canonical(*last), (ReferenceEvent{0, {0, 0, 0}}));
    }
    EXPECT_EQ(ours, ref.events);

    const double expectedMs = ref.lengthSeconds * 1000.0;
    // The tolerance is relative, a billionth of the length: for a song of 10 000 ms it allows
    // 0.00001 ms, enough for rounding but not for a lost tick.
    EXPECT_NEAR(orb::PlayingTimeMilliseconds(song.head, song.division), expectedMs, expectedMs * 1e-9);

    orb::CMidi midi_(orb::platform::RecordingMidiOutputOpener(std::make_shared<orb::platform::MidiRecording>()));
    // The same file goes through CMidi as well, whose length must agree with the one worked out
    // directly from the event list.
    ASSERT_TRUE(midi_.open(Wide(midi)));
    EXPECT_NEAR(midi_.length(), expectedMs, expectedMs * 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Files, MidoReferenceTest,
                         ::testing::Values("format0_basic", "format1_ties", "format1_random1", "format1_random2",
                                           "format1_random3", "format1_random4"));

// Damaged and unusual files: whether they read, and exactly which log lines they leave.
struct ReadCase {
    // Also becomes the test's name once other characters are replaced, so it must stay unique
    // after that: "a b" and "a-b" would clash.
    const char* name;
    Bytes file;
    bool reads;
    std::vector<std::string> log; // expected lines on standard error, in order
};

// The [fail] line closes every refusal that comes from a track. The [warning] lines name a cause
// and come before it, so such cases expect two lines in this order.
const std::string kBadTrack = "[fail]Midi ファイルに不正なトラックが存在します。";
const std::string kBadStatus = "[warning]Midi ファイルのステータスバイトが不正です。";
const std::string kBadFixed = "[warning]Midi ファイルの固定長メタイベントのデータ長が不正です。";
const std::string kBadMeta = "[warning]Midi ファイルに不正なメタイベントがあります。";

Bytes OneTrack(const Bytes& body, std::uint16_t format = 0) { return Concat({Header(format, 1, 96), Track(body)}); }

// Faults in the header are refused without a log line, faults in a track with kBadTrack last.
// Without tracks, format 1 reads and format 0 does not. Deltas may take four bytes, up to FF FF FF
// 7F or 268 435 455 ticks, and a fifth is refused. The length written in a track chunk does not
// decide where the track ends: both 0 and 0xFFFFFFFF read, as the end-of-track event closes it.
std::vector<ReadCase> ReadCases() {
    const Bytes note{0x00, 0x90, 0x3C, 0x40};
    return {
        {"plain", OneTrack(Concat({note, kEndOfTrack})), true, {}},
        {"header length 7", Concat({Header(0, 1, 96, 7), Track(kEndOfTrack)}), false, {}},
        {"wrong magic",
         [] {
             Bytes b = OneTrack(kEndOfTrack);
             b[3] = 'x';
             return b;
         }(),
         false,
         {}},
        {"header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0}, false, {}},
        {"empty file", Bytes{}, false, {}},
        {"division 0", Concat({Header(0, 1, 0), Track(kEndOfTrack)}), false, {}},
        {"format 0 without track", Header(0, 0, 96), false, {}},
        {"format 1 without track", Header(1, 0, 96), true, {}},
        {"missing track chunk", Header(1, 1, 96), false, {kBadTrack}},
        {"wrong track tag",
         [] {
             Bytes b = OneTrack(kEndOfTrack);
             // The header chunk takes 14 bytes (tag 4, length 4, data 6), so index 17 is the last
             // letter of the track's tag.
             b[14 + 3] = 'x';
             return b;
         }(),
         false,
         {kBadTrack}},
        {"no end of track", OneTrack(note), false, {kBadTrack}},
        {"cut inside an event", OneTrack(Bytes{0x00, 0x90, 0x3C}), false, {kBadTrack}},
        {"cut inside a delta", OneTrack(Bytes{0x81}), false, {kBadTrack}},
        {"data byte first", OneTrack(Concat({Bytes{0x00, 0x3C, 0x40}, kEndOfTrack})), false, {kBadStatus, kBadTrack}},
        {"tempo of length 2",
         OneTrack(Concat({Bytes{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}, kEndOfTrack})),
         false,
         {kBadFixed, kBadTrack}},
        {"end of track with data", OneTrack(Bytes{0x00, 0xFF, 0x2F, 0x01, 0x00}), false, {kBadFixed, kBadTrack}},
        {"unknown meta type",
         OneTrack(Concat({Bytes{0x00, 0xFF, 0x60, 0x00}, kEndOfTrack})),
         false,
         {kBadMeta, kBadTrack}},
        {"text of any length", OneTrack(Concat({Bytes{0x00, 0xFF, 0x05, 0x03, 'a', 'b', 'c'}, kEndOfTrack})), true, {}},
        {"sequencer data", OneTrack(Concat({Bytes{0x00, 0xFF, 0x7F, 0x00}, kEndOfTrack})), true, {}},
        {"five-byte delta",
         OneTrack(Concat({Bytes{0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40}, kEndOfTrack})),
         false,
         {kBadTrack}},
        {"four-byte delta", OneTrack(Concat({Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40}, kEndOfTrack})), true, {}},
        {"meta longer than the file", OneTrack(Bytes{0x00, 0xFF, 0x01, 0x83, 0xFF, 0x7F, 'a'}), false, {kBadTrack}},
        {"sysex longer than the file", OneTrack(Bytes{0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x01}), false, {kBadTrack}},
        {"escape with data",
         OneTrack(Concat({Bytes{0x00, 0xF7, 0x03, 0x90, 0x3C, 0x40}, note, kEndOfTrack})),
         true,
         {}},
        {"escape longer than the file", OneTrack(Bytes{0x00, 0xF7, 0x7F, 0x90}), false, {kBadTrack}},
        {"track length too short", Concat({Header(0, 1, 96), Track(Concat({note, kEndOfTrack}), 0)}), true, {}},
        {"track length too long", Concat({Header(0, 1, 96), Track(Concat({note, kEndOfTrack}), 0xFFFFFFFF)}), true, {}},
        {"second track missing", Concat({Header(1, 2, 96), Track(kEndOfTrack)}), false, {kBadTrack}},
    };
}

// GoogleTest finds this by argument lookup and prints the case's name instead of dumping the bytes
// of the structure.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadCaseTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCaseTest, ReadsOrRefusesWithItsLogLines) {
    const ReadCase& c = GetParam();
    orb::MidiEventHeap heap;
    orb::MidiSong song;
    ::testing::internal::CaptureStderr();
    const bool read = orb::ParseStandardMidiFile(c.file, heap, song);
    // Fetching the text also ends the capture, so it comes before the expectations.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, c.reads);
    std::string expected;
    // The whole output is compared, so an extra, missing or misplaced line fails the case; an
    // empty list demands silence.
    for (const std::string& line : c.log) {
        expected += line + "\n";
    }
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadCaseTest, ::testing::ValuesIn(ReadCases()),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "five-byte delta" becomes "five_byte_delta". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

// A note-on after 0x30 = 48 ticks, half a quarter note at 96 ticks a quarter.
Bytes Event48() { return Bytes{0x30, 0x90, 0x3C, 0x40}; }

// Unlike the comparison with mido, this keeps the last event, so the tests using it also pin down
// how the list ends.
std::vector<ReferenceEvent> Events(const MidiEvent* head) {
    std::vector<ReferenceEvent> out;
    for (const MidiEvent* event = head; event; event = event->next) {
        out.push_back(Canonical(*event));
    }
    return out;
}

// After C1 05 comes the delta 10 and then 06, which is below 0x80 and so is data for the same
// status C1. The same goes for 3E 41 after the delta 20, under 91. F8 carries no data: the 00
// behind it is already the next delta.
TEST(MidiReader, RunningStatusFollowsOneAndTwoByteMessages) {
    // Program change then a data byte: another program change; note-on then two data bytes.
    const Bytes file = OneTrack(Concat({Bytes{0x00, 0xC1, 0x05, 0x10, 0x06, 0x00, 0x91, 0x3C, 0x40, 0x20, 0x3E, 0x41},
                                        Bytes{0x00, 0xF8, 0x00, 0x92, 0x30, 0x31}, kEndOfTrack}));
    orb::MidiEventHeap heap;
    orb::MidiSong song;
    ASSERT_TRUE(orb::ParseStandardMidiFile(file, heap, song));
    const std::vector<ReferenceEvent> expected{
        {0, {0xC1, 0x05, 0x00}}, {0x10, {0xC1, 0x06, 0x00}}, {0, {0x91, 0x3C, 0x40}}, {0x20, {0x91, 0x3E, 0x41}},
        {0, {0xF8, 0x00, 0x00}}, {0, {0x92, 0x30, 0x31}},    {0, {0xFF, 0x2F}}};
    EXPECT_EQ(Events(song.head), expected);
}

TEST(MidiReader, EscapeBytesAreSkippedWithoutLosingTheEventsAfterThem) {
    // The escape's length byte 3 covers 90 3C 40, which looks like a note-on but must not become
    // one. Reading goes on at 07 80 3C 00, a note-off 7 ticks later.
    const Bytes file =
        OneTrack(Concat({Bytes{0x05, 0xF7, 0x03, 0x90, 0x3C, 0x40, 0x07, 0x80, 0x3C, 0x00}, kEndOfTrack}));
    orb::MidiEventHeap heap;
    orb::MidiSong song;
    ASSERT_TRUE(orb::ParseStandardMidiFile(file, heap, song));
    ASSERT_NE(song.head, nullptr);
    EXPECT_EQ(song.head->status, 0xF7);
    EXPECT_EQ(song.head->delta, 5u);
    // Checked field by field, because Canonical would not show the length of an escape.
    EXPECT_EQ(song.head->length, 3u);
    ASSERT_NE(song.head->next, nullptr);
    EXPECT_EQ(Canonical(*song.head->next), (ReferenceEvent{7, {0x80, 0x3C, 0x00}}));
}

TEST(MidiReader, SystemExclusiveKeepsItsLeadingByte) {
    const Bytes file = OneTrack(Concat({Bytes{0x00, 0xF0, 0x03, 0x43, 0x12, 0xF7}, kEndOfTrack}));
    orb::MidiEventHeap heap;
    orb::MidiSong song;
    ASSERT_TRUE(orb::ParseStandardMidiFile(file, heap, song));
    EXPECT_EQ(Canonical(*song.head), (ReferenceEvent{0, {0xF0, 0x43, 0x12, 0xF7}}));
    // The file gives a length of 3 for 43 12 F7; the stored length is 4 because it counts the
    // leading 0xF0.
    EXPECT_EQ(song.head->length, 4u);
}

TEST(MidiReader, TracksMergeByAbsoluteTimeWithTrackOrderOnTies) {
    // Track 0: events at 10 and 30; track 1: at 10 and 20; track 2: at 0 and 30.
    const Bytes file = Concat({Header(1, 3, 96), Track(Concat({Bytes{10, 0x90, 1, 1, 20, 0x90, 2, 2}, kEndOfTrack})),
                               Track(Concat({Bytes{10, 0x91, 3, 3, 10, 0x91, 4, 4}, kEndOfTrack})),
                               Track(Concat({Bytes{0, 0x92, 5, 5, 30, 0x92, 6, 6}, Bytes{50, 0xFF, 0x2F, 0}}))});
    orb::MidiEventHeap heap;
    orb::MidiSong song;
    ASSERT_TRUE(orb::ParseStandardMidiFile(file, heap, song));
    // In absolute ticks the order is 0, 10, 10, 20, 30, 30, and each delta is the distance to the
    // event before, so ties get 0. At 10 track 0 goes before track 1, at 30 before track 2. The
    // tracks' own end events are dropped: the 50 ticks before the end of track 2 don't appear, and
    // the closing empty event has delta 0.
    const std::vector<ReferenceEvent> expected{{0, {0x92, 5, 5}},  {10, {0x90, 1, 1}}, {0, {0x91, 3, 3}},
                                               {10, {0x91, 4, 4}}, {10, {0x90, 2, 2}}, {0, {0x92, 6, 6}},
                                               {0, {0, 0, 0}}};
    EXPECT_EQ(Events(song.head), expected);
}

TEST(MidiReader, UnreadableFileLogsTheOpenFailure) {
    orb::MidiEventHeap heap;
    orb::MidiSong song;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(orb::ReadStandardMidiFile(L"/nonexistent/folder/song.mid", heap, song));
    // The file layer may name the path first; the reader's own line closes the report.
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The line break in front makes sure that the message is a whole line of its own; the second
    // comparison covers a log that holds nothing else.
    EXPECT_TRUE(log.ends_with("\n[fail]Midi ファイルのオープンに失敗しました。\n") ||
                log == "[fail]Midi ファイルのオープンに失敗しました。\n")
        << log;
}

TEST(MidiReader, TicksToMillisecondsFollowsTempoDivisionAndSpeed) {
    TempFolder folder;
    // 480 ticks per quarter note at the initial 500 000 microseconds per quarter note.
    const auto path = folder.write("a.mid", Concat({Header(0, 1, 480), Track(kEndOfTrack)}));
    orb::CMidi midi(orb::platform::RecordingMidiOutputOpener(std::make_shared<orb::platform::MidiRecording>()));
    EXPECT_EQ(midi.ticksToMilliseconds(480), 0.0); // nothing loaded yet
    ASSERT_TRUE(midi.open(Wide(path)));
    // Ticks / division * tempo / 1000 / speed: 480 / 480 * 500 000 / 1000 gives 500 ms, 48 ticks
    // give 50 ms, and speed 2 halves the 500 to 250.
    EXPECT_DOUBLE_EQ(midi.ticksToMilliseconds(480), 500.0);
    EXPECT_DOUBLE_EQ(midi.ticksToMilliseconds(48), 50.0);
    midi.setSpeed(2.0);
    EXPECT_DOUBLE_EQ(midi.ticksToMilliseconds(480), 250.0);
    midi.setSpeed(0.5);
    EXPECT_DOUBLE_EQ(midi.ticksToMilliseconds(480), 1000.0);
}

TEST(MidiReader, PlayingTimeDoesNotDependOnAnEarlierSpeed) {
    TempFolder folder;
    // One quarter note at 96 ticks per quarter: 500 ms.
    const auto path = folder.write("a.mid", Concat({Header(0, 1, 96), Track(Bytes{0x60, 0xFF, 0x2F, 0x00})}));
    orb::CMidi midi(orb::platform::RecordingMidiOutputOpener(std::make_shared<orb::platform::MidiRecording>()));
    ASSERT_TRUE(midi.open(Wide(path)));
    EXPECT_DOUBLE_EQ(midi.length(), 500.0);
    midi.setSpeed(4.0);
    // Were the speed of 4 carried over into the new file, the length would come out as 125 ms.
    // Opening also puts the speed back to 1.
    ASSERT_TRUE(midi.open(Wide(path)));
    EXPECT_DOUBLE_EQ(midi.length(), 500.0);
    EXPECT_DOUBLE_EQ(midi.speed(), 1.0);
}

TEST(MidiReader, PlayingTimeFollowsEveryTempoChangeAfterItsOwnDelta) {
    // 96 ticks per quarter: 96 ticks at 500 000 (500 ms), a tempo of 1 000 000 after them,
    // 48 ticks at it (500 ms), a tempo of 0, then 960 ticks that take no time at all.
    const Bytes file = OneTrack(
        Concat({Bytes{0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}, Event48(),
                Bytes{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}, Vlq(960), Bytes{0x90, 0x3C, 0x40}, kEndOfTrack}));
    orb::MidiEventHeap heap;
    orb::MidiSong song;
    ASSERT_TRUE(orb::ParseStandardMidiFile(file, heap, song));
    // A tempo event's own delta still runs at the old tempo: 96 ticks take 500 ms, where the new
    // tempo would make them 1000 and the total 1500. Then 48 / 96 * 1000 ms adds 500, and the 960
    // ticks at tempo 0 add nothing.
    EXPECT_DOUBLE_EQ(orb::PlayingTimeMilliseconds(song.head, song.division), 1000.0);
}

TEST(MidiReader, FailedOpenReleasesTheEarlierFile) {
    TempFolder folder;
    const auto good = folder.write("good.mid", Concat({Header(0, 1, 96), Track(kEndOfTrack)}));
    // This track breaks off after the status byte of a note-on, so reading fails once parsing has
    // begun, not while the file is being opened.
    const auto bad = folder.write("bad.mid", Concat({Header(0, 1, 96), Track(Bytes{0x00, 0x90})}));
    orb::CMidi midi(orb::platform::RecordingMidiOutputOpener(std::make_shared<orb::platform::MidiRecording>()));
    ASSERT_TRUE(midi.open(Wide(good)));
    EXPECT_NE(midi.events(), nullptr);
    ::testing::internal::CaptureStderr();
    // The capture keeps the expected failure lines out of the test output; their text is dropped,
    // as the read cases above already check it.
    EXPECT_FALSE(midi.open(Wide(bad)));
    ::testing::internal::GetCapturedStderr();
    // A failed open does not fall back to the earlier song: the event list is gone and play
    // refuses, as if no file had been opened.
    EXPECT_EQ(midi.events(), nullptr);
    EXPECT_FALSE(midi.play(false));
}

} // namespace
