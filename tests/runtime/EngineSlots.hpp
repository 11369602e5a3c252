#pragma once

// Access to the slots of the engine's own object (module `engine`), so that a test can put a
// double in place of a subsystem that would open a window or read the user's files, and then
// wire the subsystems again with ConnectSubsystems().

#include "Runtime/OrbelEngine.hpp"

namespace orb {

struct OrbelEngineAccess {
    static auto& config(OrbelEngine& e) { return e.m_config; }
    static auto& splash(OrbelEngine& e) { return e.m_splash; }
    static auto& window(OrbelEngine& e) { return e.m_window; }
    static auto& dialog(OrbelEngine& e) { return e.m_dialog; }
    static auto& messageBox(OrbelEngine& e) { return e.m_messageBox; }
    static auto& webcam(OrbelEngine& e) { return e.m_webcam; }
    static auto& graphics(OrbelEngine& e) { return e.m_graphics; }
};

} // namespace orb
