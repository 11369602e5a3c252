#pragma once

#include <cstdint>
#include <string>

namespace orb {

// Message boxes, run on the window thread like the dialogs.
class IOrbelNotifier;

class IOrbelMessageBox {
public:
    virtual ~IOrbelMessageBox() = default;
    // The request channel whose window-thread side runs this subsystem\'s requests; the
    // subsystem registers its request handlers there.
    virtual void connect(IOrbelNotifier* /*channel*/) {}
    // Called on the window thread once the application window exists (the box itself is shown
    // without owner).
    virtual void init(void* ownerWindow) = 0;
    // Has the window thread show the box (style: MB_* values of Dialog/ShowMessageBox.hpp),
    // waits, and returns the button's result (ID* values).
    virtual std::int32_t messageBox(const std::wstring& caption, const std::wstring& text, std::uint32_t style) = 0;
};

} // namespace orb
