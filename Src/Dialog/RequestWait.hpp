#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "Core/IOrbelNotifier.hpp"

namespace orb {

// Posts a request code on the channel and polls for its completion every 25 ms (the first
// poll right after posting); returns the request's result. Without a channel, or when called
// on the thread that serves the channel (which would wait for itself forever), `runHere` runs
// the request on the calling thread instead and its value is returned.
template <typename RunHere>
std::int32_t PostAndWait(IOrbelNotifier* notifier, std::thread::id servingThread, std::int32_t code, RunHere runHere) {
    if (notifier == nullptr || std::this_thread::get_id() == servingThread) {
        return runHere();
    }
    notifier->request(code);
    for (;;) {
        if (const auto result = notifier->result()) {
            return *result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

} // namespace orb
