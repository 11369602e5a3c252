#pragma once

#include <cstdint>

namespace orb {

// Runs the operation of a request code on the calling (window) thread and returns the result
// that goes back to the requester: 0 for codes 1 to 6 and unknown codes, the camera's success
// flag for 7, the message box's result for 8. The operations are the handlers the subsystems
// registered with the engine's request channel.
std::int32_t RunRequest(std::int32_t code);

} // namespace orb
