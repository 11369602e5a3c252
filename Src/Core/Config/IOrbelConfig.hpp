#pragma once

#include "Core/Config/INIReader.hpp"

namespace orb {

// The engine configuration file "engine/config.ini".
class IOrbelConfig {
public:
    virtual ~IOrbelConfig() = default;
    // Writes the default file when none exists, then reads it. False when it cannot be read.
    virtual bool init() = 0;
    // The reader for lookups by dotted key ("Window.iWidth").
    virtual INIReader& reader() = 0;
};

} // namespace orb
