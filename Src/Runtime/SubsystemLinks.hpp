#pragma once

namespace orb {

// Hands every subsystem the collaborators it works with (the engine object's own subsystems)
// and registers the request handlers that belong to the runtime. Called once the engine object
// exists, before start-up; the links are taken back once its subsystems are gone.
void ConnectSubsystems();
void DisconnectSubsystems();

} // namespace orb
