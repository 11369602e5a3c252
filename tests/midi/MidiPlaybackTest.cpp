// Playback through the recording output: what is sent, in which order, and when.

#include "Audio/Midi/CMidi.hpp"
#include "midi/RecordingMidiOutput.hpp"
#include "SmfBytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace midi_test;
using namespace std::chrono_literals;
using orb::platform::RecordedMidiMessage;

// At 500 ticks per quarter note and the initial tempo one tick is one millisecond.
constexpr std::uint16_t kMillisecondDivision = 500;

std::uint32_t Short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0) {
    return status | std::uint32_t{data1} << 8 | std::uint32_t{data2} << 16;
}

// One channel message after `delta` ticks.
Bytes Event(std::uint32_t delta, std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    Bytes out = Vlq(delta);
    out.insert(out.end(), {status, data1, data2});
    return out;
}

Bytes Program(std::uint32_t delta, std::uint8_t channel, std::uint8_t program) {
    Bytes out = Vlq(delta);
    out.insert(out.end(), {static_cast<std::uint8_t>(0xC0 | channel), program});
    return out;
}

Bytes EndAfter(std::uint32_t delta) { return Concat({Vlq(delta), Bytes{0xFF, 0x2F, 0x00}}); }

bool IsSilenceNoteOff(const orb::platform::RecordedMidiMessage& m) {
    return !m.isLong && (m.status() & 0xF0) == 0x80 && m.data2() == 0;
}

bool IsVolume(const orb::platform::RecordedMidiMessage& m) { return !m.isLong && (m.status() & 0xF0) == 0xB0 && m.data1() == 7; }

class MidiPlayback : public ::testing::Test {
protected:
    bool open(const Bytes& body) {
        const auto path = m_folder.write("song" + std::to_string(m_files++) + ".mid",
                                         Concat({Header(0, 1, kMillisecondDivision), Track(body)}));
        return m_midi.open(path.wstring());
    }

    // Waits for a condition that playback is bound to reach; gives up after a long while so
    // that a broken build fails instead of hanging.
    template <class Condition>
    bool eventually(Condition condition) {
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    bool playedOncePass() {
        return eventually([&] { return m_midi.isPaused(); });
    }

    std::size_t countShort(std::uint32_t message) const {
        const auto all = m_recording->messages();
        return std::count_if(all.begin(), all.end(),
                             [&](const orb::platform::RecordedMidiMessage& m) { return !m.isLong && m.shortMessage == message; });
    }

    // The messages without the all-notes-off sweeps and the volume refreshes.
    std::vector<std::uint32_t> musical() const {
        std::vector<std::uint32_t> out;
        for (const orb::platform::RecordedMidiMessage& m : m_recording->messages()) {
            if (!m.isLong && !IsSilenceNoteOff(m) && !IsVolume(m)) {
                out.push_back(m.shortMessage);
            }
        }
        return out;
    }

    const orb::platform::RecordedMidiMessage* find(std::uint32_t message) const {
        m_snapshot = m_recording->messages();
        for (const orb::platform::RecordedMidiMessage& m : m_snapshot) {
            if (!m.isLong && m.shortMessage == message) {
                return &m;
            }
        }
        return nullptr;
    }

    TempFolder m_folder;
    int m_files = 0;
    std::shared_ptr<orb::platform::MidiRecording> m_recording = std::make_shared<orb::platform::MidiRecording>();
    orb::CMidi m_midi{orb::platform::RecordingMidiOutputOpener(m_recording)};
    mutable std::vector<orb::platform::RecordedMidiMessage> m_snapshot;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

TEST_F(MidiPlayback, PlaysEveryMessageInOrderThenSilencesAndPauses) {
    ASSERT_TRUE(open(Concat({Program(0, 0, 5), Event(0, 0x90, 60, 100), Event(20, 0xB0, 10, 30),
                             Bytes{0x00, 0xF0, 0x04, 0x7E, 0x7F, 0x09, 0xF7}, Event(20, 0x80, 60, 64),
                             Event(0, 0xE1, 0x00, 0x40), EndAfter(10)})));
    EXPECT_FALSE(m_midi.isPlaying());
    ASSERT_TRUE(m_midi.play(false));
    EXPECT_TRUE(m_midi.isPlaying());
    ASSERT_TRUE(playedOncePass());

    const auto all = m_recording->messages();
    ASSERT_EQ(all.size(), 16u + 6u + 2048u);
    // The volume of every channel at the first event: 100 at full volume.
    for (int channel = 0; channel < 16; ++channel) {
        EXPECT_EQ(all[channel].shortMessage, Short(0xB0 + channel, 7, 100));
    }
    EXPECT_EQ(all[16].shortMessage, Short(0xC0, 5));
    EXPECT_EQ(all[17].shortMessage, Short(0x90, 60, 100));
    EXPECT_EQ(all[18].shortMessage, Short(0xB0, 10, 30));
    ASSERT_TRUE(all[19].isLong);
    EXPECT_EQ(all[19].longBytes, (Bytes{0xF0, 0x7E, 0x7F, 0x09, 0xF7}));
    EXPECT_EQ(all[20].shortMessage, Short(0x80, 60, 64));
    EXPECT_EQ(all[21].shortMessage, Short(0xE1, 0x00, 0x40));
    // Then every note of every channel is let go.
    for (int i = 0; i < 2048; ++i) {
        ASSERT_EQ(all[22 + i].shortMessage, Short(0x80 + i / 128, i % 128, 0));
    }
    EXPECT_TRUE(m_midi.isPlaying());
    EXPECT_TRUE(m_midi.isPaused());
}

TEST_F(MidiPlayback, PlayOnceAgainStartsFromTheTop) {
    ASSERT_TRUE(open(Concat({Event(0, 0x90, 60, 100), Event(30, 0x80, 60, 64), EndAfter(0)})));
    ASSERT_TRUE(m_midi.play(false));
    ASSERT_TRUE(playedOncePass());
    EXPECT_EQ(m_midi.position(), 0.0);
    m_recording->clear();
    EXPECT_TRUE(m_midi.play(false));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 100)) == 1; }));
    ASSERT_TRUE(playedOncePass());
    EXPECT_EQ(musical(), (std::vector<std::uint32_t>{Short(0x90, 60, 100), Short(0x80, 60, 64)}));
}

TEST_F(MidiPlayback, LoopReturnsToTheHead) {
    ASSERT_TRUE(open(Concat({Event(0, 0x90, 60, 100), Event(20, 0x90, 62, 100), Event(20, 0x80, 60, 64),
                             Event(0, 0x80, 62, 64), EndAfter(20)})));
    ASSERT_TRUE(m_midi.play(true));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 100)) >= 3; }));
    m_midi.pause();
    EXPECT_TRUE(m_midi.isPaused());
    const std::vector<std::uint32_t> lap{Short(0x90, 60, 100), Short(0x90, 62, 100), Short(0x80, 60, 64),
                                         Short(0x80, 62, 64)};
    const std::vector<std::uint32_t> played = musical();
    ASSERT_GE(played.size(), 2 * lap.size() + 1);
    for (std::size_t i = 0; i < played.size(); ++i) {
        ASSERT_EQ(played[i], lap[i % lap.size()]) << "message " << i;
    }
}

TEST_F(MidiPlayback, SpeedScalesTheWaits) {
    // Three gaps of 300 ms at speed 1.
    ASSERT_TRUE(open(Concat({Event(0, 0x90, 60, 1), Event(300, 0x90, 61, 1), Event(300, 0x90, 62, 1),
                             Event(300, 0x90, 63, 1), EndAfter(0)})));
    m_midi.setSpeed(2.0);
    ASSERT_TRUE(m_midi.play(false));
    ASSERT_TRUE(playedOncePass());
    const auto start = find(Short(0x90, 60, 1))->time;
    std::vector<double> since;
    for (int note = 61; note <= 63; ++note) {
        const orb::platform::RecordedMidiMessage* message = find(Short(0x90, note, 1));
        ASSERT_NE(message, nullptr);
        since.push_back(Milliseconds(message->time - start));
    }
    // No event is sent before its time, which at speed 2 is half of the written 300 ms per
    // gap (less the moment the first note took to go out); all of them come well before the
    // written times.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_GE(since[k - 1], 150.0 * k - 1.0) << "note " << 60 + k;
    }
    EXPECT_LT(since[2], 675.0);
}

TEST_F(MidiPlayback, SpeedIsClampedAndVolumeToo) {
    m_midi.setSpeed(20.0);
    EXPECT_EQ(m_midi.speed(), 10.0);
    m_midi.setSpeed(0.0);
    EXPECT_EQ(m_midi.speed(), 0.1);
    m_midi.setSpeed(std::nan(""));
    EXPECT_EQ(m_midi.speed(), 0.1);
    m_midi.setVolume(3.0);
    EXPECT_EQ(m_midi.volume(), 1.0);
    m_midi.setVolume(-1.0);
    EXPECT_EQ(m_midi.volume(), 0.0);
    m_midi.setVolume(std::nan(""));
    EXPECT_EQ(m_midi.volume(), 0.0);
}

TEST_F(MidiPlayback, VolumeChangeIsTakenOnce) {
    ASSERT_TRUE(open(EndAfter(0)));
    EXPECT_EQ(m_midi.takeVolumeChange(), 1.0); // a new file sets the volume afresh
    EXPECT_EQ(m_midi.takeVolumeChange(), std::nullopt);
    m_midi.setVolume(1.0);
    EXPECT_EQ(m_midi.takeVolumeChange(), std::nullopt);
    m_midi.setVolume(0.25);
    EXPECT_EQ(m_midi.takeVolumeChange(), 0.25);
    EXPECT_EQ(m_midi.takeVolumeChange(), std::nullopt);
}

TEST_F(MidiPlayback, HalfVolumeScalesEveryChannelVolume) {
    // Channel 2 sets its own volume 80 at once; channel 3 sets 120 at the end.
    ASSERT_TRUE(open(Concat({Event(0, 0xB2, 7, 80), Event(0, 0x90, 60, 100), Event(200, 0x80, 60, 0),
                             Event(0, 0xB3, 7, 120), EndAfter(0)})));
    ASSERT_TRUE(m_midi.play(false));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 100)) == 1; }));
    m_midi.setVolume(0.5);
    ASSERT_TRUE(playedOncePass());

    std::vector<std::uint32_t> volumes;
    for (const orb::platform::RecordedMidiMessage& m : m_recording->messages()) {
        if (IsVolume(m)) {
            volumes.push_back(m.shortMessage);
        }
    }
    std::vector<std::uint32_t> expected;
    for (int c = 0; c < 16; ++c)
        expected.push_back(Short(0xB0 + c, 7, 100)); // start
    expected.push_back(Short(0xB2, 7, 80)); // the file's own
    for (int c = 0; c < 16; ++c)
        expected.push_back(Short(0xB0 + c, 7, c == 2 ? 40 : 50));
    expected.push_back(Short(0xB3, 7, 60));
    EXPECT_EQ(volumes, expected);
}

TEST_F(MidiPlayback, PauseThenPositionResumesThereWithTheSoundingNotes) {
    // Written times in ms: program at 0, note 60 on at 1000, note 64 on at 2000, note 60 off at
    // 3000, pan at 4000, note 67 on at 5300, note 64 off at 5400, end at 5400.
    ASSERT_TRUE(
        open(Concat({Program(0, 0, 5), Event(1000, 0x90, 60, 90), Event(1000, 0x90, 64, 91), Event(1000, 0x80, 60, 0),
                     Event(1000, 0xB0, 10, 20), Event(1300, 0x90, 67, 92), Event(100, 0x80, 64, 0), EndAfter(0)})));
    ASSERT_TRUE(m_midi.play(false));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0xC0, 5)) == 1; }));
    m_midi.pause(); // cuts the wait for note 60 short
    EXPECT_TRUE(m_midi.isPaused());
    EXPECT_LT(m_midi.position(), 1000.0);
    EXPECT_EQ(countShort(Short(0x90, 60, 90)), 0u);

    m_midi.setPosition(5000.0);
    m_recording->clear();
    ASSERT_TRUE(m_midi.play(false));
    EXPECT_FALSE(m_midi.isPaused());
    ASSERT_TRUE(playedOncePass());

    // Controllers and programs up to 5 s are sent again, note 64 is sounding there, note 67
    // comes 300 ms later.
    EXPECT_EQ(
        musical(),
        (std::vector<std::uint32_t>{Short(0xC0, 5), Short(0xB0, 10, 20), Short(0x90, 64, 91), Short(0x90, 67, 92)}));
    const auto resumed = find(Short(0x90, 64, 91))->time;
    const auto next = find(Short(0x90, 67, 92))->time;
    EXPECT_GE(Milliseconds(next - resumed), 300.0 - 0.01);
    // Note 64 off, at 5400, is a silence sweep message here: it is sent once more after them.
    EXPECT_EQ(countShort(Short(0x80, 64, 0)), 2u);
}

TEST_F(MidiPlayback, ResumingTimesTheSongFromItsOwnStartingTempo) {
    // 1 tick = 1 ms until the tempo doubles at 100 ms; then 1 tick = 0.5 ms. Note 60 sounds
    // from 100 ms to 200 ms, note 62 starts at 220 ms.
    ASSERT_TRUE(open(Concat({Event(100, 0x90, 60, 90), Bytes{0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90},
                             Event(200, 0x80, 60, 64), Event(40, 0x90, 62, 91), EndAfter(2000)})));
    ASSERT_TRUE(m_midi.play(false));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 62, 91)) == 1; }));
    m_midi.pause();
    m_recording->clear();
    // At 150 ms note 60 is sounding, whatever tempo the song had reached when paused.
    m_midi.setPosition(150.0);
    ASSERT_TRUE(m_midi.play(false));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 62, 91)) == 1; }));
    m_midi.stop();
    EXPECT_EQ(musical(), (std::vector<std::uint32_t>{Short(0x90, 60, 90), Short(0x80, 60, 64), Short(0x90, 62, 91)}));
}

TEST_F(MidiPlayback, LoopResumedPastTheEndStartsTheNextLapAtOnce) {
    // Note 60 sounds from 200 ms to 100.2 s; the song ends there. Resumed at 200 s, past the end,
    // the loop goes round to the top and strikes note 60 again 200 ms later, not after first
    // waiting out the hundred seconds it passed over.
    ASSERT_TRUE(open(Concat({Event(200, 0x90, 60, 90), Event(100000, 0x80, 60, 0), EndAfter(0)})));
    ASSERT_TRUE(m_midi.play(true));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 90)) == 1; }));
    m_midi.pause();
    m_recording->clear();
    m_midi.setPosition(200000.0);
    ASSERT_TRUE(m_midi.play(true));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 90)) == 1; }));
    EXPECT_LE(m_midi.position(), m_midi.length());
    m_midi.pause();
    // Nothing passed over sounds at the top: the first note is the song's own first note.
    EXPECT_EQ(musical(), (std::vector<std::uint32_t>{Short(0x90, 60, 90)}));
}

TEST_F(MidiPlayback, StopGoesBackToTheStart) {
    ASSERT_TRUE(open(Concat({Event(0, 0x90, 60, 100), Event(60000, 0x80, 60, 0), EndAfter(0)})));
    ASSERT_TRUE(m_midi.play(false));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 100)) == 1; }));
    m_midi.stop(); // returns long before the minute is over
    EXPECT_TRUE(m_midi.isPaused());
    EXPECT_EQ(m_midi.position(), 0.0);
    ASSERT_TRUE(m_midi.play(false));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 100)) == 2; }));
}

TEST_F(MidiPlayback, LongWaitsDoNotHoldUpPauseOpenOrDestruction) {
    const Bytes longSong = Concat({Event(0, 0x90, 60, 100), Event(600000, 0x80, 60, 0), EndAfter(0)});
    ASSERT_TRUE(open(longSong));
    ASSERT_TRUE(m_midi.play(true));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 100)) == 1; }));
    m_midi.pause();
    EXPECT_LT(m_midi.position(), 600000.0);
    ASSERT_TRUE(m_midi.play(true)); // resumes with the sounding note struck again
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 100)) == 2; }));
    // Opening another file stops the playing one first.
    ASSERT_TRUE(open(longSong));
    EXPECT_FALSE(m_midi.isPlaying());
    ASSERT_TRUE(m_midi.play(true));
    ASSERT_TRUE(eventually([&] { return countShort(Short(0x90, 60, 100)) == 3; }));
    // The fixture's destructor ends playback in the middle of the ten-minute wait.
}

TEST_F(MidiPlayback, PauseAndStopDoNothingWhenNotPlaying) {
    ASSERT_TRUE(open(EndAfter(0)));
    m_midi.pause();
    m_midi.stop();
    EXPECT_FALSE(m_midi.isPaused());
    EXPECT_FALSE(m_midi.isPlaying());
    EXPECT_EQ(m_recording->size(), 0u);
}

TEST_F(MidiPlayback, PlayWithoutFileFails) {
    EXPECT_FALSE(m_midi.play(false));
    EXPECT_FALSE(m_midi.isPlaying());
}

TEST_F(MidiPlayback, EmptyLoopKeepsRunningUntilPaused) {
    // A merged file without events: a loop of nothing must not hold the caller up.
    const auto path = m_folder.write("empty.mid", Header(1, 0, 96));
    ASSERT_TRUE(m_midi.open(path.wstring()));
    EXPECT_EQ(m_midi.length(), 0.0);
    ASSERT_TRUE(m_midi.play(true));
    std::this_thread::sleep_for(20ms);
    m_midi.pause();
    EXPECT_TRUE(m_midi.isPaused());
}

// Each failure code of the output device and the log line it leaves.
struct OpenFailure {
    orb::platform::MidiOutResult result;
    const char* log;
};

class MidiOutputFailure : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(MidiOutputFailure, OpenFailsWithTheMappedMessage) {
    auto recording = std::make_shared<orb::platform::MidiRecording>();
    orb::CMidi midi(orb::platform::RecordingMidiOutputOpener(recording, GetParam().result));
    TempFolder folder;
    const auto path = folder.write("a.mid", Concat({Header(0, 1, 96), Track(kEndOfTrack)}));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(midi.open(path.wstring()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().log);
    EXPECT_FALSE(midi.play(false));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MidiOutputFailure,
    ::testing::Values(
        OpenFailure{orb::platform::MidiOutResult::BadDeviceId,
                    "[fail]midiOutOpen Failed: 指定されたデバイス識別子は範囲外です。\n"},
        OpenFailure{orb::platform::MidiOutResult::Allocated,
                    "[fail]midiOutOpen Failed: Midi デバイスは他のアプリケーションに使用されています。\n"},
        OpenFailure{orb::platform::MidiOutResult::NoMemory,
                    "[fail]midiOutOpen Failed: システムはメモリを割り当てられないか、またはロックできません。\n"},
        OpenFailure{orb::platform::MidiOutResult::InvalidParam,
                    "[fail]midiOutOpen Failed: 指定されたポインタまたは構造体は無効です。\n"},
        OpenFailure{orb::platform::MidiOutResult::NoDevice, "[fail]midiOutOpen Failed: Midi ポートが見つかりませんでした。\n"},
        OpenFailure{static_cast<orb::platform::MidiOutResult>(5), ""}),
    // Named by the result code, so the names are the same in every run.
    [](const ::testing::TestParamInfo<OpenFailure>& info) {
        return "code" + std::to_string(static_cast<int>(info.param.result));
    });

} // namespace
