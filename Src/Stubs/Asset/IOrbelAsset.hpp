#pragma once

#include <string>

namespace orb {

// The registry of named assets: names are unique within each kind.
class IOrbelAsset {
public:
    virtual ~IOrbelAsset() = default;
    virtual void init() = 0;
    // Per-frame step.
    virtual void update() = 0;
    // Registers a name of a kind ("Texture", "Sound", "Font", ...); false if it is taken.
    virtual bool registerName(const std::wstring& kind, const std::wstring& name) = 0;
    virtual void unregisterName(const std::wstring& kind, const std::wstring& name) = 0;
    virtual bool contains(const std::wstring& kind, const std::wstring& name) const = 0;
};

} // namespace orb
