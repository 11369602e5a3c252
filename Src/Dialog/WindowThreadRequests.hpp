#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace orb {

class IOrbelNotifier;

// Runs a subsystem's requests on the thread that serves the request channel (the window
// thread). The asking thread hands a request over as a closure, posts its code and polls for
// its completion every 25 ms (the first poll right after posting). Without a channel, or when
// asked on the serving thread itself (which would wait for itself forever), the closure runs
// at once on the asking thread.
class WindowThreadRequests {
public:
    using Work = std::function<std::int32_t()>;

    // Registers the code's handler on the channel: it runs the closure handed over with the
    // code, or `standalone` when the code was posted on its own.
    void serve(IOrbelNotifier& channel, std::int32_t code, Work standalone);
    // The thread that serves the channel (set on that thread).
    void setServingThread(std::thread::id thread) { m_servingThread = thread; }
    // Runs `work` as the request `code` and returns its result.
    std::int32_t run(IOrbelNotifier* channel, std::int32_t code, Work work);

private:
    Work take(std::int32_t code);

    std::mutex m_mutex;
    std::int32_t m_code = 0; // the code of the closure handed over (0: none)
    Work m_work;
    std::thread::id m_servingThread;
};

} // namespace orb
