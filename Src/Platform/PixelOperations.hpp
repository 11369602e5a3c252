#pragma once

// Resampling and line painting on pixel rows of four bytes a pixel, done by OpenCV in a module
// of its own ("orbel-opencv.so", see EngineModules.hpp) that is loaded the first time one of
// them is wanted: OpenCV and the libraries it brings are not loaded at start.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/EngineModules.hpp"

namespace orb::platform {

// Pixel rows: `height` rows of `width` pixels of four bytes each, `stride` bytes apart.
struct PixelRows {
    std::uint8_t* pixels;
    int width;
    int height;
    std::size_t stride;
};

// Resamples `from` into the whole of `to` with OpenCV's interpolation `code` (0 nearest,
// 1 linear, 2 cubic, 3 area, 4 Lanczos over 8 × 8). False when it could not (the module is
// missing, or OpenCV refused); `to` is then unspecified.
bool ResamplePixels(const PixelRows& from, const PixelRows& to, int code);

// Paints an 8-connected line from (x0, y0) to (x1, y1), `thickness` pixels wide (at least 1),
// in the four channel bytes of `colour` (in the pixels' byte order). Nothing, and false, when
// the module is missing; nothing when OpenCV refuses.
bool PaintPixelLine(const PixelRows& image, int x0, int y0, int x1, int y1, const std::uint8_t (&colour)[4], int thickness);

// OpenCV's version once the module is loaded; empty before (nothing is loaded to ask).
std::string PixelLibraryVersion();

// The module's file name, for messages.
inline constexpr const char* PixelModuleFileName = "orbel-opencv.so";

// Why the module could not be opened (its file and the reason), once a resampling or line
// found it so; empty while it is open or has not been asked for. A failed operation with this
// empty was refused by OpenCV itself.
std::string PixelModuleFailure();

// A look at the module's file in the engine folder, without loading it (start-up checks it).
ModuleFileCheck CheckPixelModuleFile();

// What the module hands over from `OrbelModuleEntry`.
struct PixelOperationsTable {
    std::uint32_t size;
    bool (*resample)(const PixelRows& from, const PixelRows& to, int code);
    void (*paintLine)(const PixelRows& image, int x0, int y0, int x1, int y1, const std::uint8_t (&colour)[4],
                      int thickness);
    std::string (*version)();
};

} // namespace orb::platform
