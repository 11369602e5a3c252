/*
 * Passes closures between threads through one mutex-guarded slot, filled by run() and emptied by
 * take().
 */
#include "Dialog/WindowThreadRequests.hpp"

#include <chrono>
#include <utility>

#include "Core/IOrbelNotifier.hpp"

namespace orb {

void WindowThreadRequests::serve(IOrbelNotifier& channel, std::int32_t code, Work standalone) {
    channel.setHandler(code, [this, code, standalone = std::move(standalone)] {
        // take() has released the lock by the time the closure runs, so the mutex is not held
        // while a dialog is open.
        const Work work = take(code);
        return work ? work() : standalone();
    });
}

// A different code leaves the slot untouched and returns an empty function, which serve() reads as
// a request posted on its own.
WindowThreadRequests::Work WindowThreadRequests::take(std::int32_t code) {
    std::lock_guard lock(m_mutex);
    if (m_code != code) {
        return {};
    }
    m_code = 0;
    return std::exchange(m_work, {});
}

std::int32_t WindowThreadRequests::run(IOrbelNotifier* channel, std::int32_t code, Work work) {
    if (channel == nullptr || std::this_thread::get_id() == m_servingThread) {
        return work();
    }
    {
        // The slot must be filled before the code is posted, or the handler could find it empty
        // and run `standalone` instead.
        std::lock_guard lock(m_mutex);
        m_code = code;
        m_work = std::move(work);
    }
    channel->request(code);
    std::int32_t result = 0;
    for (;;) {
        if (const auto done = channel->result()) {
            result = *done;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // A closure not taken (the code was served by no handler of this object) is not left behind.
    take(code);
    return result;
}

} // namespace orb
