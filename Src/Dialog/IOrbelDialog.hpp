#pragma once

#include <optional>
#include <string>

#include "Orbel/Dialog.hpp"
#include "Orbel/Image.hpp"

namespace orb {

// The standard dialogs. Each is asked for on the main thread and shown on the window thread,
// through the request channel while the caller waits.
class IOrbelNotifier;

class IOrbelDialog {
public:
    virtual ~IOrbelDialog() = default;
    // The request channel whose window-thread side runs this subsystem\'s requests; the
    // subsystem registers its request handlers there.
    virtual void connect(IOrbelNotifier* /*channel*/) {}
    // Stores the owner window (the application window's handle); called on the window thread.
    virtual void init(void* ownerWindow) = 0;
    virtual std::optional<std::wstring> openFile(const std::wstring& title, const std::wstring& filterText) = 0;
    virtual std::optional<std::wstring> saveFile(const std::wstring& title, const std::wstring& filterText) = 0;
    // The save dialog opening in the folder of `startPath` with its name filled in.
    virtual std::optional<std::wstring> saveFileAt(const std::wstring& title, const std::wstring& filterText,
                                                   const std::wstring& /*startPath*/) {
        return saveFile(title, filterText);
    }
    virtual std::optional<Color> chooseColor() = 0;
    virtual std::optional<std::wstring> chooseFolder(const std::wstring& startPath) = 0;
    virtual std::optional<DialogFont> chooseFont() = 0;
};

} // namespace orb
