#pragma once

#include <functional>
#include <thread>

namespace tessel {

// How Tessel meets the signals that would otherwise end it at once, losing unsaved work:
// - SIGHUP (the terminal it was started from went away) is handed on as SIGTERM, which the
//   engine turns into a close request: unsaved work is asked about as for the close button.
// - SIGPIPE is ignored: a write to a closed pipe fails with an error instead.
// - SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU and SIGPWR: `lastWords` runs on a
//   thread of its own (the handler only wakes it), then the signal ends the program as it
//   would have without this.
// A signal ignored when the program started (nohup, for one) stays ignored. One object at a
// time.
class EndingSignals {
public:
    explicit EndingSignals(std::function<void(int signal)> lastWords);
    // Puts the earlier handlers back and stops the thread.
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

private:
    void watch();

    std::function<void(int)> m_lastWords;
    std::thread m_watcher;
};

} // namespace tessel
