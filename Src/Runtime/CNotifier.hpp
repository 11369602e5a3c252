#pragma once

#include "Core/IOrbelNotifier.hpp"

#include <array>
#include <mutex>

namespace orb {

class CNotifier final : public IOrbelNotifier {
public:
    CNotifier() = default;
    ~CNotifier() override = default;
    void request(std::int32_t code) override;
    std::int32_t pendingRequest() override;
    void complete(std::int32_t result) override;
    std::optional<std::int32_t> result() override;
    void setHandler(std::int32_t code, Handler handler) override;
    std::int32_t run(std::int32_t code) override;

    // Posts a request and polls for its result every 25 ms (main thread).
    std::int32_t requestAndWait(std::int32_t code);

private:
    static constexpr std::int32_t CodeCount = 16;
    std::mutex m_handlersMutex;
    std::array<Handler, CodeCount> m_handlers;
};

// Posts a request through the engine's channel and waits for its result; without an engine
// object or a window thread the request is run here at once.
std::int32_t RequestOnWindowThread(std::int32_t code);

// Runs the waiting request, if any, and completes it (window thread, once per loop turn).
void DispatchPendingRequest();

} // namespace orb
