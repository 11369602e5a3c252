// Resampling and line painting on OpenCV matrix headers over the caller's own pixels (no copy).

#include "Platform/EngineModules.hpp"
#include "Platform/PixelOperations.hpp"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

namespace orb::platform {

namespace {

cv::Mat Wrap(const PixelRows& rows) { return cv::Mat(rows.height, rows.width, CV_8UC4, rows.pixels, rows.stride); }

bool Resample(const PixelRows& from, const PixelRows& to, int code) {
    try {
        cv::Mat target = Wrap(to);
        cv::resize(Wrap(from), target, cv::Size(to.width, to.height), 0, 0, code);
        // The target must stay the caller's pixels: a matrix that was reallocated did not.
        return target.data == to.pixels;
    } catch (const cv::Exception&) {
        return false;
    }
}

void PaintLine(const PixelRows& image, int x0, int y0, int x1, int y1, const std::uint8_t (&colour)[4], int thickness) {
    try {
        cv::Mat matrix = Wrap(image);
        cv::line(matrix, cv::Point(x0, y0), cv::Point(x1, y1), cv::Scalar(colour[0], colour[1], colour[2], colour[3]),
                 thickness, cv::LINE_8, 0);
    } catch (const cv::Exception&) {
        // OpenCV refused the request: nothing is painted.
    }
}

std::string Version() { return cv::getVersionString(); }

} // namespace

} // namespace orb::platform

// The stamp the engine reads from this file before it loads it (see EngineModules.hpp).
[[gnu::used, gnu::section(ORB_ENGINE_MODULE_SECTION)]] constexpr orb::platform::EngineModuleStamp OrbelModuleStamp =
    orb::platform::MakeEngineModuleStamp("orbel-opencv.so", sizeof(orb::platform::PixelOperationsTable),
                                         ORB_MODULE_BUILD_ID);

// The table the engine's image operations find when they load this module.
// Every module's entry has the same type, whatever its table (the opener calls it as such).
extern "C" __attribute__((visibility("default"))) const void* OrbelModuleEntry() {
    using namespace orb::platform;
    static const PixelOperationsTable table{sizeof(PixelOperationsTable), &Resample, &PaintLine, &Version};
    return &table;
}
