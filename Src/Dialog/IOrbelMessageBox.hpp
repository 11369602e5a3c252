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
    // Stores the owner window handle (the box itself is shown without owner).
    virtual void init(void* ownerWindow) = 0;
    // Running half (window thread): shows the stored box and returns the button's result.
    virtual std::int32_t showMessageBox() = 0;
    // Asking half (main thread): stores the box, has the window thread show it, waits, and
    // returns the button's result.
    virtual std::int32_t messageBox(const std::wstring& caption, const std::wstring& text, std::uint32_t style) = 0;
};

} // namespace orb
