#pragma once

#include <string>

namespace orb::Graphics {

// Saves the next presented frame to `path` (format by extension). An empty path asks for an
// automatic name: "<current path>/Screenshot/yyyyMMdd-HHmmss-SSS.png".
void SaveScreenshot(const std::wstring& path = std::wstring());

// The automatic screenshot path for the current local time.
std::wstring AutomaticScreenshotPath();

} // namespace orb::Graphics
