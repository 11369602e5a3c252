/*
 * Forwards image operations to a function table from a separately loaded module. Resampling and
 * line painting ask for the table on each call and report false without one; the version query
 * uses only a table that is already open.
 */
#include "Platform/PixelOperations.hpp"
#include "Platform/EngineModules.hpp"

namespace orb::platform {

namespace {

EngineModule<PixelOperationsTable> g_module(PixelModuleFileName, "画像処理のモジュールを読み込めません");

} // namespace

bool ResamplePixels(const PixelRows& from, const PixelRows& to, int code) {
    const PixelOperationsTable* table = g_module.table();
    return table != nullptr && table->resample(from, to, code);
}

bool PaintPixelLine(const PixelRows& image, int x0, int y0, int x1, int y1, const std::uint8_t (&colour)[4], int thickness) {
    const PixelOperationsTable* table = g_module.table();
    if (table == nullptr) {
        return false;
    }
    // paintLine returns nothing, so true means only that the module was there, not that a line was
    // drawn.
    table->paintLine(image, x0, y0, x1, y1, colour, thickness);
    return true;
}

std::string PixelModuleFailure() { return g_module.failure(); }

ModuleFileCheck CheckPixelModuleFile() { return g_module.checkFile(); }

std::string PixelLibraryVersion() {
    const PixelOperationsTable* table = g_module.tableIfOpen();
    return table != nullptr ? table->version() : std::string();
}

} // namespace orb::platform
