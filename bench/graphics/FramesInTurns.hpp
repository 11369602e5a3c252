#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <utility>

// Draws two frames in turns once per benchmark iteration, so that both meet the machine in the
// same state; the mean milliseconds of the first and of the second.
template <class First, class Second>
std::pair<double, double> MeanMillisecondsInTurns(benchmark::State& state, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{};
    Clock::duration secondTime{};
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        first();
        const auto middle = Clock::now();
        second();
        const auto end = Clock::now();
        firstTime += middle - start;
        secondTime += end - middle;
        ++frames;
    }
    const auto mean = [frames](Clock::duration total) {
        return frames > 0 ? std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(frames) : 0.0;
    };
    return {mean(firstTime), mean(secondTime)};
}
