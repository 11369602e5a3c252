#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Orbel/Image.hpp"
#include "Orbel/Types.hpp"

namespace orb {

// The GIF and TIFF codecs (giflib and libtiff underneath).
class IOrbelGDIPlus {
public:
    virtual ~IOrbelGDIPlus() = default;
    // Finds which of the two formats can be saved; logs a warning for each that cannot.
    virtual bool init() = 0;
    // Width (x) and height (y) of a GIF or TIFF file; 0, 0 when it cannot be read.
    virtual Point getSize(const std::wstring& path) = 0;
    // The first frame of a GIF or TIFF file; empty on failure.
    virtual Image load(const std::wstring& path) = 0;
    virtual bool saveTIFF(const std::wstring& path, const Image& image) = 0;
    virtual bool saveGIF(const std::wstring& path, const Image& image) = 0;
    // Complete files in memory; empty on failure.
    virtual std::vector<std::uint8_t> encodeTIFF(const Image& image) = 0;
    virtual std::vector<std::uint8_t> encodeGIF(const Image& image) = 0;
    // Every frame of a GIF (composed on its screen) or every page of a TIFF file, appended to
    // `images`; false when none could be read.
    virtual bool loadFrames(const std::wstring& path, std::vector<Image>& images) = 0;
    // A looping animation with `delayMs` milliseconds per frame (GIF stores hundredths).
    virtual bool saveAnimatedGIF(const std::wstring& path, const std::vector<Image>& images, std::uint32_t delayMs) = 0;
};

} // namespace orb
