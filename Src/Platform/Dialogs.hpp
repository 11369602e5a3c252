#pragma once

// The platform's standard dialogs: open and save a file, choose a folder, a colour or a font.
// Each dialog takes an options struct and gives back what the user chose (nothing on cancel,
// close or failure). Text is UTF-8; paths are the engine's bytes, handed to the toolkit and
// taken from it unchanged. Every call belongs to the window thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orb::platform {

// A colour, one byte a channel.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    friend bool operator==(const Color&, const Color&) = default;
};

// The 16 colours of its own the user keeps building up in the colour dialog.
using CustomColors = std::array<Color, 16>;

// One entry of a file dialog's type list.
struct FileTypeFilter {
    std::string description;
    std::vector<std::string> patterns; // "*.png", "*.jpg", ... in the given order

    friend bool operator==(const FileTypeFilter&, const FileTypeFilter&) = default;
};

struct OpenFileOptions {
    void* owner = nullptr; // the application window (an SDL_Window*), may be null
    std::string title; // empty: the dialog's own title
    std::vector<FileTypeFilter> filters; // the first one is selected when the dialog opens
    bool fileMustExist = false; // a name of no existing file is not taken
};

struct SaveFileOptions {
    void* owner = nullptr;
    std::string title; // empty: the dialog's own title
    std::vector<FileTypeFilter> filters; // the first one is selected when the dialog opens
    std::string startFolder; // bytes; the folder the dialog opens in (empty: the toolkit's choice)
    std::optional<std::string> startName; // bytes; the name filled in when the dialog opens
    bool askBeforeReplacing = false; // an existing file is replaced only when the user agrees
    // The typed name follows the selected filter: its extension changes with the filter, and a
    // name without one gets the filter's first.
    bool followFilterExtension = false;
};

struct ColorOptions {
    void* owner = nullptr;
    Color initial{255, 255, 255, 255};
    CustomColors* customColors = nullptr; // kept by the caller, offered and updated by the dialog
};

struct FontOptions {
    void* owner = nullptr;
    std::string initialFamily; // selected when installed, else the toolkit's sans-serif face
    std::int32_t initialPixelHeight = 0; // character height in pixels; 0: the toolkit's size
    bool hideVerticalFonts = false; // leaves out the families meant for vertical writing ("@...")
};

struct ChosenFont {
    std::string family;
    std::int32_t pointSizeTenths = 0; // the size in tenths of a point, truncated
};

struct FolderOptions {
    void* owner = nullptr;
    std::string startFolder; // bytes; the folder selected when the dialog opens (empty: none)
};

class IPlatformDialogs {
public:
    virtual ~IPlatformDialogs() = default;
    // The chosen file's full path (bytes).
    virtual std::optional<std::string> openFile(const OpenFileOptions& options) = 0;
    virtual std::optional<std::string> saveFile(const SaveFileOptions& options) = 0;
    // The chosen colour, opaque.
    virtual std::optional<Color> chooseColor(const ColorOptions& options) = 0;
    virtual std::optional<ChosenFont> chooseFont(const FontOptions& options) = 0;
    // The chosen folder's full path (bytes); nothing as well when the folder service is
    // unavailable (then no dialog is shown).
    virtual std::optional<std::string> chooseFolder(const FolderOptions& options) = 0;
    // Handles the toolkit's waiting events between dialogs (selection requests, window
    // teardown); the dialog subsystem calls it once per turn of the window thread's loop.
    virtual void processPendingEvents() {}
    // Whether processPendingEvents has events to serve that come on their own (a toolkit is
    // loaded), so that the window thread must call it regularly.
    virtual bool servesEvents() const { return true; }
};

// The dialogs of this platform (GTK 3 on the display the window thread uses).
std::unique_ptr<IPlatformDialogs> CreatePlatformDialogs();

} // namespace orb::platform
