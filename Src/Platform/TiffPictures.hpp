#pragma once

// TIFF pictures read and written by libtiff in a module of its own ("orbel-tiff.so", see
// EngineModules.hpp), loaded the first time a TIFF picture is read or written: libtiff and the
// libraries it brings (Lerc, JBIG, libjpeg, libdeflate) are not loaded at start.
// Pixels are four bytes, R, G, B, A (straight alpha), in rows from the top, without gaps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/EngineModules.hpp"

namespace orb::platform {

// Where decoded pictures go, one per TIFF directory read: `begin` is asked for a picture of
// width × height pixels and returns its pixels, zero-filled (null refuses it: too large, no
// memory); `end` says whether the picture was read (false: drop it).
struct TiffPictureSink {
    void* context;
    std::uint8_t* (*begin)(void* context, std::uint32_t width, std::uint32_t height);
    void (*end)(void* context, bool read);
};

// Reads the first directory of the TIFF picture in `bytes` (every directory, up to 4096, when
// `everyDirectory`) into `sink`, stopping at the first that cannot be read. False when the
// module is missing or no picture was read.
bool DecodeTiffPictures(const std::uint8_t* bytes, std::size_t size, bool everyDirectory, const TiffPictureSink& sink);

// The size of the first directory's picture; false when it has none or the module is missing.
bool ReadTiffPictureSize(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height);

// The picture as an 8-bit RGBA TIFF (unassociated alpha, LZW); empty on failure or when the
// module is missing.
std::vector<std::uint8_t> EncodeTiffPicture(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height);

// libtiff's version once the module is loaded; empty before (nothing is loaded to ask).
std::string TiffLibraryVersion();

// The module's file name, for messages.
inline constexpr const char* TiffModuleFileName = "orbel-tiff.so";

// A look at the module's file in the engine folder, without loading it (start-up checks it).
ModuleFileCheck CheckTiffModuleFile();

// What the module hands over from `OrbelModuleEntry`.
struct TiffPicturesTable {
    std::uint32_t size;
    bool (*decode)(const std::uint8_t* bytes, std::size_t size, bool everyDirectory, const TiffPictureSink& sink);
    bool (*readSize)(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height);
    std::vector<std::uint8_t> (*encode)(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height);
    std::string (*version)();
};

} // namespace orb::platform
