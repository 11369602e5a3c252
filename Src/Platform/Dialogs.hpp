#pragma once

// The platform's standard dialogs as the dialog subsystem calls them: each request carries the
// same fields and flags as the classic common-dialog structures, so the subsystem's logic stays
// independent of the toolkit that shows them. Every call belongs to the window thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orb::platform {

// File-name dialog flags.
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr std::uint32_t OFN_NOCHANGEDIR = 0x00000008;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr std::uint32_t OFN_NONETWORKBUTTON = 0x00020000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x00080000;

// Font dialog flags and font type.
inline constexpr std::uint32_t CF_SCREENFONTS = 0x00000001;
inline constexpr std::uint32_t CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr std::uint32_t CF_NOVERTFONTS = 0x01000000;
inline constexpr std::uint16_t SCREEN_FONTTYPE = 0x2000;
inline constexpr std::uint8_t SHIFTJIS_CHARSET = 128;

// Folder dialog flag.
inline constexpr std::uint32_t BIF_RETURNONLYFSDIRS = 0x00000001;

// Open-file and save-file request.
struct PlatformFileRequest {
    void* owner = nullptr; // the application window (an SDL_Window*), may be null
    std::wstring filter; // description/pattern pairs, each zero-terminated, then an empty string
    std::uint32_t filterIndex = 0; // 0 and 1 both select the first pair
    std::size_t bufferSize = 260; // the caller's path buffer, in characters
    std::wstring title;
    std::uint32_t flags = 0;
    std::optional<std::wstring> defaultExtension; // present and empty: the selected filter's extension
    std::wstring startPath; // save: the dialog opens in this path's folder with its name filled in
    std::wstring file; // out: the chosen full path
};

// Colour request: platform colour values are 0x00BBGGRR.
struct PlatformColorRequest {
    void* owner = nullptr;
    std::uint32_t color = 0x00FFFFFF; // in: the colour field; out: the chosen colour
    std::array<std::uint32_t, 16>* customColors = nullptr; // kept and updated by the dialog
    std::uint32_t flags = 0;
};

// A logical font, as far as the font dialog reads and writes it.
struct PlatformLogFont {
    std::int32_t height = 0; // negative: character height in pixels
    std::int32_t width = 0;
    std::int32_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 0;
    std::wstring faceName;
};

struct PlatformFontRequest {
    void* owner = nullptr;
    PlatformLogFont logFont; // in: the initial font; out: the chosen font
    std::uint32_t flags = 0;
    std::uint16_t fontType = 0;
    std::int32_t pointSizeTenths = 0; // out: the chosen size in tenths of a point
};

struct PlatformFolderRequest {
    void* owner = nullptr;
    std::wstring title;
    std::uint32_t flags = 0;
    std::wstring startPath; // the folder selected when the dialog opens
};

class IPlatformDialogs {
public:
    virtual ~IPlatformDialogs() = default;
    // Each returns true when the user confirmed; false on cancel, close or failure.
    virtual bool getOpenFileName(PlatformFileRequest& request) = 0;
    virtual bool getSaveFileName(PlatformFileRequest& request) = 0;
    virtual bool chooseColor(PlatformColorRequest& request) = 0;
    virtual bool chooseFont(PlatformFontRequest& request) = 0;
    // The chosen folder's full path, or nothing (cancel, or the folder service is unavailable:
    // then no dialog is shown).
    virtual std::optional<std::wstring> browseForFolder(const PlatformFolderRequest& request) = 0;
    // Handles the toolkit's waiting events between dialogs (selection requests, window
    // teardown); the dialog subsystem calls it once per turn of the window thread's loop.
    virtual void processPendingEvents() {}
};

// The dialogs of this platform (GTK 3 on the display the window thread uses).
std::unique_ptr<IPlatformDialogs> CreatePlatformDialogs();

} // namespace orb::platform
