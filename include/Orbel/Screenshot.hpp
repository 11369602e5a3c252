#pragma once

/// \file
/// Saving the presented frame to a picture file.

#include <string>

namespace orb::Graphics {

/// Saves the next presented frame to `path` (format by extension). An empty path asks for an
/// automatic name: AutomaticScreenshotPath() at the time of the call.
///
/// The picture is written when the next frame step presents its frame, as by Image::save
/// (missing folders are made; an extension it does not know gives a BMP file); a failure is
/// logged as a fail entry. A second request before that frame replaces the first. Does nothing
/// when the engine is not running.
void SaveScreenshot(const std::wstring& path = std::wstring());

/// The automatic screenshot path for the current local time: `Screenshot/yyyyMMdd-HHmmss-SSS.png`
/// in the current folder (the one that holds the engine folder), or, when no new file can be
/// made there, `yyyyMMdd-HHmmss-SSS.png` in a folder named after the program in the user's
/// pictures folder (`XDG_PICTURES_DIR`, else `~/Pictures`).
std::wstring AutomaticScreenshotPath();

} // namespace orb::Graphics
