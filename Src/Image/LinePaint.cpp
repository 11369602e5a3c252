// Painting a line of a given thickness into an image, on OpenCV over the image's own pixels.

#include "Image/OpenCvWrap.hpp"

#include <opencv2/imgproc.hpp>

namespace orb {

void Line::paint(Image& image, int thickness, Color color) const {
    if (image.isEmpty() || thickness < 0 || thickness > 255) {
        return;
    }
    auto toInt = [](double v) -> int {
        // Truncation toward zero; values beyond the int range are pinned to it.
        if (!(v == v)) {
            return 0;
        }
        if (v >= 2147483647.0) {
            return 2147483647;
        }
        if (v <= -2147483648.0) {
            return -2147483647 - 1;
        }
        return static_cast<int>(v);
    };
    const cv::Point p0(toInt(begin.x), toInt(begin.y));
    const cv::Point p1(toInt(end.x), toInt(end.y));
    try {
        cv::Mat matrix = Wrap(image);
        // Thickness 0 draws the same one-pixel line as 1 (this OpenCV refuses 0 itself).
        cv::line(matrix, p0, p1, cv::Scalar(color.r, color.g, color.b, color.a), thickness == 0 ? 1 : thickness,
                 cv::LINE_8, 0);
    } catch (const cv::Exception&) {
        // OpenCV refused the request: nothing is painted.
    }
}

} // namespace orb
