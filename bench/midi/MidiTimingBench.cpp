// How punctually the playback thread sends: a few seconds of notes played into the recording
// output, each note's send time compared with its time in the file. Reports the median,
// 99th percentile and largest delay, and the processor time the playback thread used, for
// several ways of dividing a wait between sleeping and spinning. The last cases send to the
// real synthesiser (FluidSynth), each message's send time taken when FluidSynth returns; they
// also count how often the machine held a processor back during the run.

#include "Audio/Midi/CMidi.hpp"
#include "Platform/FluidSynth/FluidSynthOutput.hpp"
#include "midi/RecordingMidiOutput.hpp"
#include "midi/StallWatch.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void BigEndian(Bytes& out, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Vlq(Bytes& out, std::uint32_t value) {
    Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7)
        groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    out.insert(out.end(), groups.begin(), groups.end());
}

struct Song {
    std::filesystem::path path;
    std::vector<double> times; // written time of each note-on, ms
    std::vector<std::uint32_t> messages; // the note-on of each
};

// About `seconds` of unique note-ons, 1 tick = 1 ms, gaps from 1 to 55 ms.
Song MakeSong(double seconds) {
    static const int gaps[] = {1, 2, 3, 5, 8, 13, 21, 34, 55};
    Song song;
    Bytes body;
    std::uint32_t seed = 12345;
    double now = 0;
    for (int i = 0; now < seconds * 1000 && i < 16 * 128; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int gap = i == 0 ? 0 : gaps[(seed >> 16) % 9];
        now += gap;
        const std::uint8_t status = static_cast<std::uint8_t>(0x90 | (i % 16));
        const std::uint8_t note = static_cast<std::uint8_t>(i / 16);
        Vlq(body, static_cast<std::uint32_t>(gap));
        body.insert(body.end(), {status, note, 1});
        song.times.push_back(now);
        song.messages.push_back(status | std::uint32_t{note} << 8 | 1u << 16);
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    BigEndian(file, 500, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    BigEndian(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    song.path = std::filesystem::temp_directory_path() / ("orb_midi_bench_" + std::to_string(::getpid()) + ".mid");
    std::ofstream(song.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return song;
}

std::set<pid_t> Threads() {
    std::set<pid_t> out;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                out.insert(static_cast<pid_t>(std::atoi(entry->d_name)));
        }
        closedir(dir);
    }
    return out;
}

// Processor time of another thread of this process, as the C library builds its clock.
double ThreadCpuSeconds(pid_t tid) {
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6);
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return -1;
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

// Where the messages go: the recording output alone, or FluidSynth's audio driver `driver`
// with the recording in front of it.
struct Output {
    const char* driver = nullptr;
    std::filesystem::path file; // the "file" driver's WAV file
};

orb::platform::MidiOutputOpener OpenerFor(const Output& output, std::shared_ptr<orb::platform::MidiRecording> recording) {
    if (!output.driver) {
        return orb::platform::RecordingMidiOutputOpener(std::move(recording));
    }
    orb::platform::FluidSynthOptions options = orb::platform::DefaultFluidSynthOptions();
    options.audioDrivers = {output.driver};
    options.audioFile = output.file.string();
    options.realtimePriority = 0; // FluidSynth's audio thread at normal priority too
    return orb::platform::RecordingInFrontOf(std::move(recording),
                                             [options] { return orb::platform::OpenFluidSynthOutput(options); });
}

void PlaybackTiming(benchmark::State& state, orb::PreciseWaitTuning tuning, Output output = {}) {
    const Song song = MakeSong(5.0);
    if (output.driver && std::string(output.driver) == "file") {
        output.file = song.path;
        output.file.replace_extension(".wav");
    }
    for (auto _ : state) {
        auto recording = std::make_shared<orb::platform::MidiRecording>();
        orb::CMidi midi(OpenerFor(output, recording), tuning);
        if (!midi.init()) {
            state.SkipWithError("the output does not open (see the log)");
            return;
        }
        if (!midi.open(song.path.wstring())) {
            state.SkipWithError("cannot open the song");
            return;
        }
        std::optional<midi_test::StallWatch> stalls;
        if (output.driver) {
            stalls.emplace();
        }
        const std::set<pid_t> before = Threads();
        midi.play(false);
        pid_t playback = 0;
        for (pid_t tid : Threads()) {
            if (!before.count(tid))
                playback = tid;
        }
        const double cpuStart = playback ? ThreadCpuSeconds(playback) : -1;
        const auto wallStart = std::chrono::steady_clock::now();
        while (!midi.isPaused())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double cpu = playback ? ThreadCpuSeconds(playback) - cpuStart : -1;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        const auto messages = recording->messages();
        std::vector<std::chrono::steady_clock::time_point> sent(song.messages.size());
        std::size_t found = 0;
        for (std::size_t i = 0, j = 0; i < messages.size() && j < song.messages.size(); ++i) {
            if (!messages[i].isLong && messages[i].shortMessage == song.messages[j]) {
                sent[j++] = messages[i].time;
                found = j;
            }
        }
        if (found != song.messages.size()) {
            state.SkipWithError("messages missing");
            return;
        }
        // Times count from the first message the thread sent (the volume of channel 0, sent
        // as playback starts, before the first note).
        const auto origin = messages.front().time;
        std::vector<double> delays;
        for (std::size_t j = 0; j < sent.size(); ++j) {
            const double actual = std::chrono::duration<double, std::milli>(sent[j] - origin).count();
            delays.push_back((actual - song.times[j]) * 1000.0); // microseconds
        }
        state.counters["events"] = static_cast<double>(song.messages.size());
        state.counters["median_us"] = Percentile(delays, 0.5);
        state.counters["p99_us"] = Percentile(delays, 0.99);
        state.counters["max_us"] = Percentile(delays, 1.0);
        state.counters["min_us"] = Percentile(delays, 0.0);
        state.counters["thread_cpu_pct"] = cpu >= 0 ? 100.0 * cpu / wall : -1;
        if (stalls) {
            double longest = 0.0;
            for (const midi_test::StallWatch::Stall& stall : stalls->stalls()) {
                longest = std::max(longest, std::chrono::duration<double, std::milli>(stall.end - stall.begin).count());
            }
            state.counters["machine_stalls"] = static_cast<double>(stalls->stalls().size());
            state.counters["longest_stall_ms"] = longest;
        }
        double load[1] = {0.0};
        if (getloadavg(load, 1) == 1) {
            state.counters["load_1min"] = load[0];
        }
    }
    std::filesystem::remove(song.path);
    if (!output.file.empty()) {
        std::filesystem::remove(output.file);
    }
}

// The engine's tuning: a real-time thread that sleeps, then spins the last 0.3 ms.
BENCHMARK_CAPTURE(PlaybackTiming, engine_default, orb::PreciseWaitTuning{})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PlaybackTiming, realtime_sleep_then_spin_1ms, orb::PreciseWaitTuning{2.0, 1.0, 64, false, true})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PlaybackTiming, realtime_sleep_only, orb::PreciseWaitTuning{0.0, 0.0, 64, false, true})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The same at ordinary priority.
BENCHMARK_CAPTURE(PlaybackTiming, sleep_then_spin_1ms, orb::PreciseWaitTuning{2.0, 1.0, 64, false, false})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PlaybackTiming, sleep_then_spin_0_3ms, orb::PreciseWaitTuning{0.5, 0.3, 64, false, false})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PlaybackTiming, sleep_only, orb::PreciseWaitTuning{0.0, 0.0, 64, false, false})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// A coarse system timer's margins: sleep only waits of 20 ms or more, spin the last 16 ms
// and offer the processor at every turn of the spin.
BENCHMARK_CAPTURE(PlaybackTiming, coarse_timer_margins_yielding, orb::PreciseWaitTuning{20.0, 16.0, 5000, true, false})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The real synthesiser at normal priority, the playback thread too: FluidSynth's file driver,
// which renders in real time on a thread of its own as a sound card's driver would (for a
// machine without a sound card), and PulseAudio with the engine's low-latency settings, where
// a server runs: a desktop's, or on a machine without sound hardware one with a null sink,
//   pulseaudio -n --daemonize=no --exit-idle-time=-1 -L module-null-sink
//       -L "module-native-protocol-unix socket=/tmp/pa/native auth-anonymous=1"
// and the benchmark run with PULSE_SERVER=unix:/tmp/pa/native (skipped when none answers).
BENCHMARK_CAPTURE(PlaybackTiming, fluidsynth_file_normal_priority, orb::PreciseWaitTuning{0.5, 0.3, 64, false, false},
                  Output{"file", {}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PlaybackTiming, fluidsynth_pulseaudio_normal_priority,
                  orb::PreciseWaitTuning{0.5, 0.3, 64, false, false}, Output{"pulseaudio", {}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The engine's tuning (a real-time playback thread where allowed) with the file driver.
BENCHMARK_CAPTURE(PlaybackTiming, fluidsynth_file_engine_default, orb::PreciseWaitTuning{}, Output{"file", {}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
