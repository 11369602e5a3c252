#pragma once

#include <atomic>
#include <thread>

namespace orb {

// The thread that runs the application's Main.
class MainThread {
public:
    MainThread() = default;
    ~MainThread() { join(); }
    MainThread(const MainThread&) = delete;
    MainThread& operator=(const MainThread&) = delete;

    // Starts the thread; false when it cannot be created.
    bool start(void (*appMain)());
    // True once the routine has returned.
    bool finished() const { return m_finished.load(); }
    void join();

private:
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
};

// The routine of the main thread: logs its start, runs Main, returns 0.
int MainThreadRoutine(void (*appMain)());

} // namespace orb
