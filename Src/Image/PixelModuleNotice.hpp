#pragma once

#include <string>

namespace orb {

// Telling the user that resampling and line painting cannot be done because their module (see
// Platform/PixelOperations.hpp) cannot be opened: the program asked for something the engine
// cannot do. The module opener has logged the reason already; the user is told once per run,
// at the first operation that finds the module missing, through the function the engine sets
// (a message box). Without one nothing more is said.
using PixelModuleNotice = void (*)(const std::wstring& text);
void SetPixelModuleNotice(PixelModuleNotice notice);

// Called by an operation that did not run: tells the user when the module is the reason.
void NoticeMissingPixelModule();

} // namespace orb
