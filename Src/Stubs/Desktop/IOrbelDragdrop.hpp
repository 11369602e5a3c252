#pragma once

#include <string>
#include <vector>

namespace orb {

// Files dropped on the window: collected on the window thread, taken on the main thread.
class IOrbelDragdrop {
public:
    virtual ~IOrbelDragdrop() = default;
    virtual void setWindow(void* window) = 0;
    virtual void addDroppedFile(const std::wstring& path) = 0;
    // The paths dropped since the last call, in drop order.
    virtual std::vector<std::wstring> takeDroppedFiles() = 0;
};

} // namespace orb
