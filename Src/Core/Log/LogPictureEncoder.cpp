/*
 * Holds the process-wide encoder pointer in an atomic, so one thread may install it while another
 * reads it.
 */
#include "Core/Log/LogPictureEncoder.hpp"

#include <atomic>

namespace orb {

namespace {
std::atomic<LogPictureEncoder> g_encoder{nullptr};
}

void SetLogPictureEncoder(LogPictureEncoder encoder) { g_encoder = encoder; }

LogPictureEncoder GetLogPictureEncoder() { return g_encoder; }

} // namespace orb
