#include "Platform/PixelOperations.hpp"
#include "Platform/EngineModules.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace orb::platform {

namespace {

constexpr const char* ModuleFileName = "orbel-opencv.so";

std::once_flag g_loadOnce;
std::atomic<const PixelOperationsTable*> g_table{nullptr};

// Loads the module once (later calls, from any thread, wait for that one and share its outcome).
const PixelOperationsTable* Load() {
    std::call_once(g_loadOnce, [] {
        std::string error;
        const auto* table = static_cast<const PixelOperationsTable*>(
            OpenEngineModule(ModuleFileName, sizeof(PixelOperationsTable), error));
        if (table == nullptr) {
            std::fprintf(stderr, "[fail]画像処理のモジュールを読み込めません: %s\n", error.c_str());
            std::fflush(stderr);
        }
        g_table.store(table);
    });
    return g_table.load();
}

} // namespace

bool ResamplePixels(const PixelRows& from, const PixelRows& to, int code) {
    const PixelOperationsTable* table = Load();
    return table != nullptr && table->resample(from, to, code);
}

void PaintPixelLine(const PixelRows& image, int x0, int y0, int x1, int y1, const double (&colour)[4], int thickness) {
    if (const PixelOperationsTable* table = Load()) {
        table->paintLine(image, x0, y0, x1, y1, colour, thickness);
    }
}

std::string PixelLibraryVersion() {
    const PixelOperationsTable* table = g_table.load();
    return table != nullptr ? table->version() : std::string();
}

} // namespace orb::platform
