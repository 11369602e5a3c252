#pragma once

// OpenCV matrix headers over an image's own pixels (no copy), for the operations that run on
// OpenCV.

#include "Orbel/Image.hpp"

#include <opencv2/core.hpp>

namespace orb {

inline cv::Mat Wrap(Image& image) {
    return cv::Mat(static_cast<int>(image.height()), static_cast<int>(image.width()), CV_8UC4, image.data(),
                   image.stride());
}

inline cv::Mat Wrap(const Image& image) {
    return cv::Mat(static_cast<int>(image.height()), static_cast<int>(image.width()), CV_8UC4,
                   const_cast<Color*>(image.data()), image.stride());
}

} // namespace orb
