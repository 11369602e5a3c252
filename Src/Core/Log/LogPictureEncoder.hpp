#pragma once

// The log embeds pictures without linking the imaging code itself: the imaging module installs
// the function that scales and encodes a picture for the log.

#include <cstdint>
#include <vector>

namespace orb {

class Image;

struct LogPicture {
    std::vector<std::uint8_t> bytes; // the encoded file
    bool png = false; // PNG when true, JPEG otherwise
    std::int32_t width = 0; // size of the encoded picture
    std::int32_t height = 0;
};

// Uses the image itself when both sides are at most maxSide, else the image fitted into
// maxSide × maxSide; encodes it as PNG (all row filters) when quality is 100, else as JPEG of
// that quality.
using LogPictureEncoder = LogPicture (*)(const Image& image, std::int32_t maxSide, std::int32_t quality);

// Installs (or, with null, removes) the encoder. Until one is installed picture entries carry
// their text only.
void SetLogPictureEncoder(LogPictureEncoder encoder);
LogPictureEncoder GetLogPictureEncoder();

} // namespace orb
