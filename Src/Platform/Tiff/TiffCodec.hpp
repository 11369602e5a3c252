#pragma once

// TIFF reading and writing on libtiff, on pixels of four bytes (R, G, B, A) in rows from the
// top (see Platform/TiffPictures.hpp, whose table hands these over).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/TiffPictures.hpp"

namespace orb::platform {

bool DecodeTiff(const std::uint8_t* bytes, std::size_t size, bool everyDirectory, const TiffPictureSink& sink);
bool ReadTiffSize(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height);
std::vector<std::uint8_t> EncodeTiff(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height);
std::string TiffVersion();

} // namespace orb::platform
