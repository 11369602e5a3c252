#pragma once

namespace orb {

// Downloads. This engine starts none, so there is never a transfer to advance.
class IOrbelInternet {
public:
    virtual ~IOrbelInternet() = default;
    // Per-frame step of the running downloads.
    virtual void update() = 0;
};

} // namespace orb
