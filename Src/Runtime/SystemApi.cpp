/*
 * Forwards the public System functions to the engine's system subsystem. Each call looks it up
 * afresh, so calls made without an engine do nothing or return false or 0.
 */
#include "Orbel/System.hpp"

#include "Core/OrbelEngine.hpp"
#include "Runtime/IOrbelSystem.hpp"

namespace orb::System {

bool Update() {
    IOrbelSystem* system = OrbelEngine::GetSystem();
    // False also without an engine, so a loop that runs while this is true ends.
    return system != nullptr && system->update(false);
}

void Exit() {
    if (IOrbelSystem* system = OrbelEngine::GetSystem()) {
        system->exit();
    }
}

void SetExitEvent(std::int32_t flags) {
    if (IOrbelSystem* system = OrbelEngine::GetSystem()) {
        system->setExitEvent(flags);
    }
}

std::int32_t PreviousEvent() {
    IOrbelSystem* system = OrbelEngine::GetSystem();
    return system != nullptr ? system->previousEvent() : 0;
}

std::int32_t FrameCount() {
    IOrbelSystem* system = OrbelEngine::GetSystem();
    return system != nullptr ? system->frameCount() : 0;
}

} // namespace orb::System
