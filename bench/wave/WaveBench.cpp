// Decode and encode throughput for one minute of stereo 44.1 kHz audio in each format.
// Bytes processed are the wave's own bytes (4 per sample), so figures compare across formats.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>

#include <unistd.h>

#include "Audio/Wave/OggVorbisWriter.hpp"
#include "Orbel/Wave.hpp"

namespace {

// Each benchmark works on the same generated minute of audio and leaves its files in one
// per-process folder. The encoders write that wave again on every pass; the decoders first write
// their input file outside the timed loop, then load it repeatedly. Both end in a shared report
// that turns the pass count into throughput. The folder lasts until main removes it after the last
// benchmark.
constexpr uint32_t kRate = 44100;
constexpr std::size_t kOneMinute = 60 * kRate;

// Created on the first call and then reused; the process id in the name keeps two simultaneous
// runs from overwriting each other's files.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orb_wave_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Music-like test signal: two drifting tones and a little noise.
const orb::Wave& OneMinute() {
    // Synthesised once, on the first call. Callers make that call before their timed loop, so
    // generating the signal is never measured.
    static const orb::Wave wave = [] {
        orb::Wave w(kOneMinute, kRate);
        // The fixed seed gives the encoders the same noise on every run, which keeps their results
        // comparable.
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0.0, 300.0);
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double a = 9000 * std::sin(2 * std::numbers::pi * (220 + 30 * std::sin(t)) * t);
            const double b = 7000 * std::sin(2 * std::numbers::pi * 331 * t + std::sin(3 * t));
            // The tones peak at 9000 + 0.3 * 7000 = 11100 here and 9700 on the right, leaving
            // ample room for the noise within 16 bits; a value out of range would make the cast
            // undefined.
            w[i].left = static_cast<int16_t>(a + 0.3 * b + noise(random));
            w[i].right = static_cast<int16_t>(b + 0.3 * a + noise(random));
        }
        return w;
    }();
    return wave;
}

std::wstring FileFor(const char* name) { return (Folder() / name).wstring(); }

void Report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kOneMinute * sizeof(orb::WaveSample)));
    // The rate counter divides by the measured time: 10 passes in 2 seconds give 10 * 60 / 2 = 300
    // times real time.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 60.0, benchmark::Counter::kIsRate);
}

void BM_EncodeWav(benchmark::State& state) {
    const auto& wave = OneMinute();
    for (auto _ : state)
        benchmark::DoNotOptimize(wave.save(FileFor("bench.wav"), orb::AudioFormat::WAV));
    Report(state);
}

void BM_DecodeWav(benchmark::State& state) {
    OneMinute().save(FileFor("bench.wav"), orb::AudioFormat::WAV);
    for (auto _ : state)
        benchmark::DoNotOptimize(orb::Wave::load(FileFor("bench.wav")));
    Report(state);
}

void BM_EncodeOggVorbis(benchmark::State& state) {
    const auto& wave = OneMinute();
    for (auto _ : state)
        benchmark::DoNotOptimize(orb::WriteOggVorbis(FileFor("bench.ogg"), wave, static_cast<int>(state.range(0))));
    Report(state);
}

void BM_DecodeOggVorbis(benchmark::State& state) {
    orb::WriteOggVorbis(FileFor("bench.ogg"), OneMinute(), orb::kDefaultOggVorbisQuality);
    for (auto _ : state)
        benchmark::DoNotOptimize(orb::Wave::load(FileFor("bench.ogg")));
    Report(state);
}

// The engine has no MP3 encoder; the file is made by sox (LAME) when it is installed.
void BM_DecodeMp3(benchmark::State& state) {
    const auto wav = Folder() / "mp3source.wav";
    const auto mp3 = Folder() / "bench.mp3";
    OneMinute().save(wav.wstring(), orb::AudioFormat::WAV);
    const std::string command = "sox '" + wav.string() + "' -C 192 '" + mp3.string() + "' 2>/dev/null";
    // The shell returns non-zero when sox is missing or cannot write MP3, and the benchmark is
    // then skipped instead of failing the run.
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("sox with MP3 support is needed to make the MP3 file");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(orb::Wave::load(mp3.wstring()));
    Report(state);
}

} // namespace

BENCHMARK(BM_EncodeWav)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWav)->Unit(benchmark::kMillisecond);
// The arguments reach the encoder as its quality setting, through range(0).
BENCHMARK(BM_EncodeOggVorbis)->Arg(80)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOggVorbis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMp3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    // The error code overload keeps a failed clean-up from throwing after the results are printed.
    std::filesystem::remove_all(Folder(), ignored);
    return 0;
}
