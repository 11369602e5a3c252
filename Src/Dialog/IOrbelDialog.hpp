#pragma once

#include <optional>
#include <string>

#include "Orbel/Dialog.hpp"
#include "Orbel/Image.hpp"

namespace orb {

// The standard dialogs. Each dialog has a running half (window thread only: shows the dialog
// and stores its outcome) and an asking half (main thread: stores the arguments, has the
// window thread run the dialog through the request channel, waits, and returns the outcome).
class IOrbelNotifier;

class IOrbelDialog {
public:
    virtual ~IOrbelDialog() = default;
    // The request channel whose window-thread side runs this subsystem\'s requests; the
    // subsystem registers its request handlers there.
    virtual void connect(IOrbelNotifier* /*channel*/) {}
    // Stores the owner window (the application window's handle).
    virtual void init(void* ownerWindow) = 0;
    virtual void showOpenFile() = 0;
    virtual std::optional<std::wstring> openFile(const std::wstring& title, const std::wstring& filterText) = 0;
    virtual void showSaveFile() = 0;
    virtual std::optional<std::wstring> saveFile(const std::wstring& title, const std::wstring& filterText) = 0;
    // The save dialog opening in the folder of `startPath` with its name filled in.
    virtual std::optional<std::wstring> saveFileAt(const std::wstring& title, const std::wstring& filterText,
                                                   const std::wstring& /*startPath*/) {
        return saveFile(title, filterText);
    }
    virtual void showColor() = 0;
    virtual std::optional<Color> chooseColor() = 0;
    virtual void showFolder() = 0;
    virtual std::optional<std::wstring> chooseFolder(const std::wstring& startPath) = 0;
    virtual void showFont() = 0;
    virtual std::optional<DialogFont> chooseFont() = 0;
};

} // namespace orb
