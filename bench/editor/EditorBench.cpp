// Per-frame CPU time of the editor's painting path on the running engine (line paint, refill of
// the 64 KiB canvas texture, the scaled draw and the frame step), and the resident memory of the
// process after 1 000 strokes, each of which keeps a 64 KiB snapshot; for the largest picture
// Tessel opens (1024 × 1024, 4 MiB a snapshot), the memory of 200 strokes within the history's
// 256 MiB budget, and what a frame pays for the crash-recovery copy.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unistd.h>

#include "CanvasDrawing.hpp"
#include "CanvasEdits.hpp"
#include "CanvasView.hpp"
#include "EditHistory.hpp"
#include "PenFootprint.hpp"
#include "RecoveryCopy.hpp"
#include "StatusLine.hpp"
#include "Orbel.hpp"

namespace {

using namespace orb;

struct Scene {
    Image canvas{128, 128, Color(255, 255, 255, 255)};
    DynamicTexture texture{canvas};
    tessel::CanvasView view;
    Vec2 previous{64.0, 64.0};
    double angle = 0.0;

    // The next point of a continuous stroke: a circle of radius 50 around the middle, a few
    // canvas pixels per frame.
    Vec2 next() {
        angle += 0.07;
        return {64.0 + 50.0 * std::cos(angle), 64.0 + 50.0 * std::sin(angle)};
    }
};

Scene* g_scene = nullptr;

double ResidentMiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_LinePaint(benchmark::State& state) {
    Scene& s = *g_scene;
    const int pen = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Vec2 p = s.next();
        Line(s.previous, p).paint(s.canvas, pen, Color(0, 0, 0, 255));
        s.previous = p;
    }
}
BENCHMARK(BM_LinePaint)->Arg(1)->Arg(10)->Arg(100);

void BM_TextureRefill(benchmark::State& state) {
    Scene& s = *g_scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.texture.fill(s.canvas));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.canvas.memorySize()));
}
BENCHMARK(BM_TextureRefill);

// One whole painting frame as the editor runs it, the frame step included (its wait for the
// next 1/60 s shows in real time, not in CPU time).
void BM_PaintingFrame(benchmark::State& state) {
    Scene& s = *g_scene;
    s.view.changeZoom(static_cast<int>(state.range(0)), 0);
    const Point centre = Window::Center();
    for (auto _ : state) {
        const Vec2 p = s.next();
        Line(s.previous, p).paint(s.canvas, 5, Color(0, 0, 0, 255));
        s.previous = p;
        s.texture.fill(s.canvas);
        s.texture.scale(s.view.zoom).drawAt(centre.x, centre.y, Color(255, 255, 255, 255));
        if (!System::Update()) {
            state.SkipWithError("the frame loop ended");
            break;
        }
    }
    s.view.changeZoom(0, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_PaintingFrame)->Arg(0)->Arg(8)->MinTime(2.0);
// The same with the CPU time of every thread of the process (software rasteriser, window thread).
BENCHMARK(BM_PaintingFrame)->Arg(0)->MinTime(2.0)->MeasureProcessCPUTime();

// A stroke's frame as the editor runs it at zoom 1, for a 128 × 128 and a 1024 × 1024 picture:
// the segment painted, only the rectangle it changed uploaded, the checkerboard and the picture
// drawn, and (second argument 1) the pen's outline at the pointer and the status line, whose
// text changes every frame (the pointer's pixel), then the frame step. The CPU column is the
// main thread's time per frame (the frame step's wait for the display shows in real time only). The third argument 1 uploads the whole picture instead, as every frame did before.
void BM_StrokeFrame(benchmark::State& state) {
    const auto side = static_cast<std::uint32_t>(state.range(0));
    const bool decorated = state.range(1) != 0;
    const bool wholeUpload = state.range(2) != 0;
    Image canvas(side, side, Color(255, 255, 255, 255));
    DynamicTexture texture(canvas);
    tessel::CanvasView view;
    view.setCanvasSize(static_cast<std::int32_t>(side), static_cast<std::int32_t>(side));
    const Point centre = Window::Center();
    view.centre = centre;
    const tessel::CanvasDrawing drawing;
    tessel::StatusLine status;
    const tessel::PenFootprint footprint(5);
    const WindowState& window = Window::GetState();
    // A circle around the middle of the visible part, a few pixels per frame.
    const Vec2 middle = view.toCanvas(centre);
    const double radius = std::min(100.0, side * 0.4);
    double angle = 0.0;
    Vec2 previous{middle.x + radius, middle.y};
    for (auto _ : state) {
        angle += 0.07;
        const Vec2 p{middle.x + radius * std::cos(angle), middle.y + radius * std::sin(angle)};
        const Rect changed = tessel::PaintSegment(canvas, previous, p, 5, Color(0, 0, 0, 255));
        previous = p;
        if (wholeUpload) {
            texture.fill(canvas);
        } else {
            texture.fill(canvas, changed);
        }
        drawing.drawPicture(view, texture);
        if (decorated) {
            const Point pixel{static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
            drawing.drawOutline(view, footprint, pixel);
            tessel::StatusFacts facts;
            facts.pixel = pixel;
            facts.colour = canvas[static_cast<std::size_t>(pixel.y)][pixel.x];
            facts.width = facts.height = static_cast<std::int32_t>(side);
            facts.penSize = 5;
            facts.fileName = L"bench.png";
            facts.changed = true;
            status.show(tessel::StatusText(facts), window.clientWidth, window.clientHeight);
            status.draw();
        }
        if (!System::Update()) {
            state.SkipWithError("the frame loop ended");
            break;
        }
    }
}
BENCHMARK(BM_StrokeFrame)
    ->ArgNames({"side", "decorated", "whole_upload"})
    ->Args({128, 0, 0})
    ->Args({1024, 0, 0})
    ->Args({1024, 0, 1})
    ->Args({128, 1, 0})
    ->Args({1024, 1, 0})
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// 1 000 strokes of 20 frames each, every one ending with a snapshot.
void BM_ResidentMemoryAfterStrokes(benchmark::State& state) {
    Scene& s = *g_scene;
    for (auto _ : state) {
        tessel::EditHistory history;
        const double before = ResidentMiB();
        for (int stroke = 0; stroke < 1000; ++stroke) {
            for (int frame = 0; frame < 20; ++frame) {
                const Vec2 p = s.next();
                Line(s.previous, p).paint(s.canvas, 3, Color(0, 0, 0, 255));
                s.previous = p;
            }
            history.record(s.canvas);
        }
        const double after = ResidentMiB();
        state.counters["rss_before_MiB"] = before;
        state.counters["rss_after_MiB"] = after;
        state.counters["growth_MiB"] = after - before;
        state.counters["snapshots_MiB"] = history.undoCount() * s.canvas.memorySize() / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_ResidentMemoryAfterStrokes)->Iterations(1)->Unit(benchmark::kMillisecond);

// 200 strokes on a 1024 × 1024 picture: 800 MiB of snapshots without a limit, held to the budget.
void BM_LargePictureHistoryWithinBudget(benchmark::State& state) {
    Image canvas(1024, 1024, Color(255, 255, 255, 255));
    for (auto _ : state) {
        tessel::EditHistory history;
        const double before = ResidentMiB();
        for (int stroke = 0; stroke < 200; ++stroke) {
            Line(Vec2{0.0, stroke * 5.0}, Vec2{1023.0, 1023.0 - stroke * 5.0}).paint(canvas, 3, Color(0, 0, 0, 255));
            history.record(canvas);
        }
        const double after = ResidentMiB();
        state.counters["growth_MiB"] = after - before;
        state.counters["snapshots_MiB"] = static_cast<double>(history.bytes()) / (1024.0 * 1024.0);
        state.counters["steps_kept"] = static_cast<double>(history.undoCount());
        state.counters["steps_dropped"] = static_cast<double>(history.droppedSteps());
    }
}
BENCHMARK(BM_LargePictureHistoryWithinBudget)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame's share of a recovery copy of a 1024 × 1024 picture: the private copy handed to the
// writing thread (the PNG encoding and the file run there). Every call finds a new version and
// an interval of zero, so each one starts a write (after waiting for the one before).
void BM_RecoveryCopyFrameShare(benchmark::State& state) {
    const Image canvas(1024, 1024, Color(250, 240, 230, 255));
    char folder[] = "/tmp/tessel-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    tessel::RecoveryCopy copy(NarrowToWide(folder), std::chrono::seconds(0));
    std::uint64_t version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copy.waitForWrite(); // the previous write, outside the measured share
        state.ResumeTiming();
        copy.update(canvas, ++version, true);
    }
    copy.remove();
    ::rmdir(folder);
}
BENCHMARK(BM_RecoveryCopyFrameShare)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

void Main() {
    Window::SetTitle(L"Tessel benchmark");
    Graphics::SetBackground(Color(128, 128, 128, 255));
    if (!System::Update()) {
        return;
    }
    Scene scene;
    g_scene = &scene;
    int argc = 1;
    char name[] = "editor_bench";
    char* argv[] = {name, nullptr};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene = nullptr;
}
