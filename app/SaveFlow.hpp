#pragma once

#include "Orbel/Image.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// The eleven file types offered when saving, PNG first so that it is selected.
std::vector<orb::FileFilter> SaveFilters();

// How a failed save is told to the user: the message box's text and caption.
using SaveFailureReport = std::function<void(const std::wstring& text, const std::wstring& caption)>;

// Writes the canvas to `path`, the format following the extension. When that fails, `report`
// gets a text naming the file and the reason; the canvas is never changed.
bool SaveCanvasTo(const orb::Image& canvas, const std::wstring& path, const SaveFailureReport& report);

// Asks for a path and saves the canvas there; the dialog opens in the folder of `currentPath`
// with its name (a new picture: no path). A cancelled dialog does nothing; a failed save is told
// in an error message box. The path written to, or nothing.
std::optional<std::wstring> SaveCanvas(const orb::Image& canvas, const std::wstring& currentPath);

} // namespace tessel
