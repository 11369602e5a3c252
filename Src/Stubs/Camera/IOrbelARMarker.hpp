#pragma once

namespace orb {

// AR marker detection on camera pictures (no camera, so nothing to detect).
class IOrbelARMarker {
public:
    virtual ~IOrbelARMarker() = default;
};

} // namespace orb
