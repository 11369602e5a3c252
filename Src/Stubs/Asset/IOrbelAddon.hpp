#pragma once

#include <functional>
#include <string>

namespace orb {

// Add-ons: named hooks run once per frame.
class IOrbelAddon {
public:
    virtual ~IOrbelAddon() = default;
    // Adds a hook; it returns false when it failed.
    virtual void add(const std::wstring& name, std::function<bool()> hook) = 0;
    // Runs every hook in order; a failing hook is logged and ends the step with false.
    virtual bool update() = 0;
};

} // namespace orb
