#include "Runtime/CNotifier.hpp"

#include "Runtime/OrbelEngine.hpp"
#include "Runtime/RequestDispatch.hpp"
#include "Platform/WindowSystem.hpp"

#include <atomic>
#include <chrono>
#include <thread>

namespace orb {

namespace {

// Process-wide, shared by both threads.
std::atomic<std::int32_t> g_pending{0};
std::atomic<std::int32_t> g_code{0};
std::atomic<std::int32_t> g_result{1};

} // namespace

void CNotifier::request(std::int32_t code) {
    if (code == 0) {
        // 0 reads as "nothing pending" on the serving side, so it could never be answered: it
        // has no operation and completes at once with 0.
        if (g_pending.load() == 0) {
            g_result.store(0);
        }
        return;
    }
    // One request at a time. A request posted without waiting (closing the splash) can still be
    // waiting or running when the next one is posted; storing over it would lose it, and its
    // completion would clear the new code and hand its result to the new requester. The same
    // code already on its way is not posted twice; another one waits for it to complete, as
    // long as a window thread serves the channel and this is not that thread.
    if (g_pending.load() == 1) {
        if (g_code.load() == code) {
            return;
        }
        if (platform::HasWindowThread() && !platform::IsWindowThread()) {
            while (g_pending.load() == 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    g_code.store(code);
    g_pending.store(1);
    platform::WakeWindowThread();
}

std::int32_t CNotifier::pendingRequest() { return g_pending.load() == 1 ? g_code.load() : 0; }

void CNotifier::complete(std::int32_t result) {
    g_code.store(0);
    g_result.store(result);
    g_pending.store(0);
}

std::optional<std::int32_t> CNotifier::result() {
    if (g_pending.load() == 1) {
        return std::nullopt;
    }
    return g_result.load();
}

void CNotifier::setHandler(std::int32_t code, Handler handler) {
    if (code <= 0 || code >= CodeCount) {
        return;
    }
    std::lock_guard lock(m_handlersMutex);
    m_handlers[static_cast<std::size_t>(code)] = std::move(handler);
}

std::int32_t CNotifier::run(std::int32_t code) {
    if (code <= 0 || code >= CodeCount) {
        return 0;
    }
    Handler handler;
    {
        std::lock_guard lock(m_handlersMutex);
        handler = m_handlers[static_cast<std::size_t>(code)];
    }
    return handler ? handler() : 0;
}

std::int32_t CNotifier::requestAndWait(std::int32_t code) {
    request(code);
    for (;;) {
        if (const auto r = result()) {
            return *r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

std::int32_t RequestOnWindowThread(std::int32_t code) {
    auto* notifier = dynamic_cast<CNotifier*>(OrbelEngine::GetNotifier());
    if (notifier == nullptr || !platform::HasWindowThread() || platform::IsWindowThread()) {
        // On the window thread itself (or without the channel) the operation runs here.
        return RunRequest(code);
    }
    return notifier->requestAndWait(code);
}

void DispatchPendingRequest() {
    IOrbelNotifier* notifier = OrbelEngine::GetNotifier();
    if (notifier == nullptr) {
        return;
    }
    const std::int32_t code = notifier->pendingRequest();
    if (code == 0) {
        return;
    }
    notifier->complete(RunRequest(code));
}

} // namespace orb
