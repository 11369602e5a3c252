#pragma once

#include "Orbel/Image.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// The largest picture Tessel opens, in pixels on each side.
inline constexpr std::uint32_t MaxPictureSide = 1024;

// The file types offered when opening: "すべての画像" first (selected when the dialog opens),
// then one filter per format the engine reads.
std::vector<orb::FileFilter> OpenFilters();

// A picture read for opening, or why it cannot be opened.
struct OpenedPicture {
    orb::Image image; // empty when refused
    std::wstring refusal; // the message box's text when refused
};

// Reads the picture at `path`. Entries that are no regular file (a folder, a named pipe, a
// device), pictures that do not decode, and pictures larger than MaxPictureSide on either side
// are refused with a text naming the file and the reason.
OpenedPicture ReadPicture(const std::wstring& path);

// The caption of the box that tells why a picture was not opened.
inline constexpr const wchar_t* OpenErrorCaption = L"開くエラー";

// Asks for a picture in the open dialog (title "開く"); nothing when cancelled.
std::optional<std::wstring> AskPictureToOpen();

} // namespace tessel
