// Run from anywhere: the fonts are read from the build's engine folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "Graphics/Font/CFont.hpp"

namespace {

struct InBinDir {
    InBinDir() {
        if (::chdir(ORB_BIN_DIR) != 0) {
            std::abort();
        }
    }
};

std::wstring Ideographs(int count, int first) {
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += static_cast<wchar_t>(first + i);
    }
    return text;
}

// 10 000 glyphs per call, all cached: lines of 100 characters from a set of 80.
void BM_Draw10000CachedGlyphs(benchmark::State& state) {
    static InBinDir cwd;
    orb::CFont fonts;
    fonts.init();
    const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", 15);
    std::wstring line;
    const std::wstring alphabet = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789あいうえおかきくけこ漢字日本語";
    while (line.size() < 100) {
        line += alphabet;
    }
    line.resize(100);
    std::wstring text;
    for (int i = 0; i < 100; ++i) {
        text += line;
        text += L'\n';
    }
    fonts.preload(id, text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fonts.draw(id, text, orb::Vec2{0, 0}, 1.0, orb::Color(255, 255, 255)));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Draw10000CachedGlyphs)->Unit(benchmark::kMicrosecond);

// A fresh font caches 1 000 ideographs it has never drawn (rasterising and placing each).
void BM_Cache1000NewCJKCharacters(benchmark::State& state) {
    static InBinDir cwd;
    orb::CFont fonts;
    fonts.init();
    const std::wstring text = Ideographs(1000, 0x4E00);
    for (auto _ : state) {
        state.PauseTiming();
        const std::uint32_t id = fonts.createFont(L"UmePlus P Gothic", static_cast<std::int32_t>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(fonts.preload(id, text));
        state.PauseTiming();
        fonts.release(id);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Cache1000NewCJKCharacters)->Arg(15)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
