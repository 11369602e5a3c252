// Loading, saving and in-memory encoding (codecs are being connected).

#include "Orbel/Image.hpp"

namespace orb {

Image Image::load(const std::wstring&) { return {}; }

bool Image::save(const std::wstring&, ImageFormat) const { return false; }

std::vector<std::uint8_t> Image::encodePNG(std::uint32_t) const { return {}; }

std::vector<std::uint8_t> Image::encodeJPEG(int) const { return {}; }

ImageFormat ImageFormatFromExtension(const std::wstring&) { return ImageFormat::Unspecified; }

ImageFormat DetectImageFormat(BinaryReader&) { return ImageFormat::Unspecified; }

} // namespace orb
