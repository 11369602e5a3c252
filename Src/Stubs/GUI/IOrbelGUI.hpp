#pragma once

namespace orb {

// Immediate GUI panels. The engine has no panels to build, so nothing is drawn.
class IOrbelGUI {
public:
    virtual ~IOrbelGUI() = default;
    virtual bool init() = 0;
};

} // namespace orb
