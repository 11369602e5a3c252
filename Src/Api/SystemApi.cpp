/*
 * Passes frame updates, exit requests and exit-event settings to the system service. The exit
 * events a program takes over, and its arguments, come from separate runtime functions and need no
 * system service.
 */
#include "Orbel/System.hpp"

#include "Runtime/OrbelEngine.hpp"
#include "Runtime/ExitEvents.hpp"
#include "Runtime/IOrbelSystem.hpp"
#include "Runtime/ProgramArguments.hpp"

namespace orb::System {

bool Update() {
    IOrbelSystem* system = OrbelEngine::GetSystem();
    // False without a system service, so a loop that runs while Update returns true ends instead
    // of spinning.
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

void TakeOverExitEvents(std::int32_t flags) { TakenOverExitEvents().setMask(flags); }

std::int32_t TakenExitEvents() { return TakenOverExitEvents().seen(); }

const std::vector<std::wstring>& Arguments() { return ProgramArguments(); }

} // namespace orb::System
