#pragma once

#include <cstdint>

namespace tessel {

// The size asked for a new picture and where it is first shown.
struct NewPictureSize {
    static constexpr std::int32_t MinSide = 1;
    static constexpr std::int32_t MaxSide = 1024; // as large as the largest picture Tessel opens
    static constexpr std::int32_t DefaultSide = 128;

    std::int32_t width = DefaultSide;
    std::int32_t height = DefaultSide;

    // Each side clamped to 1..1024.
    void set(std::int32_t newWidth, std::int32_t newHeight);
};

// The zoom a new picture starts at in an area of this size: 1 when it fits there whole,
// otherwise the largest zoom at which it fits (FitZoom: steps of 0.5, at least 0.5).
double NewPictureZoom(std::int32_t width, std::int32_t height, std::int32_t areaWidth, std::int32_t areaHeight);

} // namespace tessel
