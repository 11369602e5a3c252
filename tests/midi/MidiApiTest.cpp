// The public MIDI functions reach the engine's MIDI subsystem (here one whose output records the
// messages instead of sounding them) and give neutral answers when no engine runs.

#include "Orbel/Midi.hpp"

#include "Audio/Midi/CMidi.hpp"
#include "RecordingMidiOutput.hpp"
#include "SmfBytes.hpp"
#include "runtime/TestEngine.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace midi_test;

// One quarter note (middle C) at the default tempo with 480 ticks a quarter: 500 ms, then a rest
// of another quarter before the end of the track.
Bytes OneNoteSong() {
    // The trailing delta before the end of the track counts towards the length: 480 + 480 ticks at
    // 480 a quarter make two quarters, the 1000 ms that GetLength is checked for below.
    const Bytes body = Concat({Vlq(0), {0x90, 60, 100}, Vlq(480), {0x80, 60, 0}, Vlq(480), {0xFF, 0x2F, 0x00}});
    return Concat({Header(0, 1, 480), Track(body)});
}

// Polls every 5 ms and tests the condition before the deadline, so a condition that already holds
// returns at once. The 60 seconds bound a failing run; they don't slow a passing one.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The setters run before the getters on purpose: SetVolume(0.5) and SetSpeed(2.0) must leave
// nothing behind, so both values still read 0.0.
TEST(MidiApi, WithoutAnEngineNothingOpensAndEveryValueIsNeutral) {
    EXPECT_FALSE(orb::Midi::Open(L"song.mid"));
    EXPECT_FALSE(orb::Midi::Play(true));
    orb::Midi::Pause();
    orb::Midi::Stop();
    orb::Midi::SetPosition(100.0);
    orb::Midi::SetVolume(0.5);
    orb::Midi::SetSpeed(2.0);
    EXPECT_FALSE(orb::Midi::IsPlaying());
    EXPECT_FALSE(orb::Midi::IsPaused());
    EXPECT_EQ(orb::Midi::GetLength(), 0.0);
    EXPECT_EQ(orb::Midi::GetPosition(), 0.0);
    EXPECT_EQ(orb::Midi::GetVolume(), 0.0);
    EXPECT_EQ(orb::Midi::GetSpeed(), 0.0);
}

TEST(MidiApi, EachFunctionReachesTheEnginesMidiPlayback) {
    orb::OrbelEngine engine;
    orb::OrbelEngineAccess::logger(engine) = std::make_unique<orb::test::RecordingLogger>();
    auto recording = std::make_shared<orb::platform::MidiRecording>();
    // The recording is shared between the test and the output opener, so messages sent by playback
    // can be read here while it runs.
    orb::OrbelEngineAccess::midi(engine) =
        std::make_unique<orb::CMidi>(orb::platform::RecordingMidiOutputOpener(recording));
    TempFolder folder;

    EXPECT_FALSE(orb::Midi::Open((folder.path() / "missing.mid").wstring()));
    ASSERT_TRUE(orb::Midi::Open(folder.write("song.mid", OneNoteSong()).wstring()));
    EXPECT_DOUBLE_EQ(orb::Midi::GetLength(), 1000.0);
    EXPECT_FALSE(orb::Midi::IsPlaying());

    orb::Midi::SetVolume(3.0);
    EXPECT_EQ(orb::Midi::GetVolume(), 1.0) << "clamped";
    orb::Midi::SetVolume(0.25);
    EXPECT_EQ(orb::Midi::GetVolume(), 0.25);
    orb::Midi::SetSpeed(0.01);
    EXPECT_EQ(orb::Midi::GetSpeed(), 0.1) << "clamped";
    orb::Midi::SetSpeed(1.0);

    // Looping keeps the one-second song from pausing itself at its end, which would upset the
    // checks of the paused state below.
    ASSERT_TRUE(orb::Midi::Play(true));
    EXPECT_TRUE(orb::Midi::IsPlaying());
    EXPECT_FALSE(orb::Midi::IsPaused());
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& message : recording->messages()) {
            // A note-on with velocity 0 means note off in MIDI, so the velocity must be above 0
            // for the note to count as struck.
            if (message.status() == 0x90 && message.data1() == 60 && message.data2() > 0) {
                return true;
            }
        }
        return false;
    })) << "the note sounded";

    orb::Midi::Pause();
    EXPECT_TRUE(orb::Midi::IsPaused());
    EXPECT_TRUE(orb::Midi::IsPlaying());
    // Playback is paused here, so the position does not move on and can be compared exactly.
    orb::Midi::SetPosition(750.0);
    EXPECT_EQ(orb::Midi::GetPosition(), 750.0);
    orb::Midi::Stop();
    EXPECT_EQ(orb::Midi::GetPosition(), 0.0);
    // Stop rewinds but leaves the playback paused, not ended, which is why Play(false) can take it
    // up again.
    EXPECT_TRUE(orb::Midi::IsPaused());
    EXPECT_TRUE(orb::Midi::Play(false)) << "a stopped playback resumes";
    EXPECT_FALSE(orb::Midi::IsPaused());
    orb::Midi::Stop();
}

} // namespace
