/*
 * Carries signals from handlers to a watcher thread through a pipe, because a handler may
 * interrupt code at any point and so can't take locks or allocate memory. The constructor notes
 * the present handlers, starts the watcher and only then installs its own for the signals the
 * watcher serves. The watcher runs the callback, then raises the signal again with its default
 * action. The destructor goes the other way: handlers back first, then the stop byte, the join and
 * the closing of the pipe.
 */
#include "EndingSignals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tessel {

namespace {

constexpr int kLastWordsSignals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGPWR};
constexpr int kHandled[] = {SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGPWR};
constexpr std::uint8_t kStop = 0; // written by the destructor: no signal is 0

// The watcher's wake-up pipe: the handlers write the signal's number into it.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[NSIG];

void OnHangUp(int) {
    // The interrupted code may be about to read errno, so the handler must leave it as it was.
    const int savedErrno = errno;
    ::raise(SIGTERM);
    errno = savedErrno;
}

void OnEndingSignal(int signal) {
    const int savedErrno = errno;
    const std::uint8_t number = static_cast<std::uint8_t>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = savedErrno;
}

bool WasIgnored(int signal) {
    struct sigaction current {};
    // sa_handler is meaningful only without SA_SIGINFO, which selects the other handler field.
    return ::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_IGN;
}

void Install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &g_previous[signal]);
}

} // namespace

EndingSignals::EndingSignals(std::function<void(int signal)> lastWords) : m_lastWords(std::move(lastWords)) {
    // Each signal's handler is noted, even if it is not replaced below, because the destructor
    // restores the whole list.
    for (const int signal : kHandled) {
        ::sigaction(signal, nullptr, &g_previous[signal]);
    }
    if (::pipe2(g_pipe, O_CLOEXEC) == 0) {
        m_watcher = std::thread([this] { watch(); });
        for (const int signal : kLastWordsSignals) {
            if (!WasIgnored(signal)) {
                Install(signal, OnEndingSignal);
            }
        }
    }
    if (!WasIgnored(SIGHUP)) {
        Install(SIGHUP, OnHangUp);
    }
    Install(SIGPIPE, SIG_IGN);
}

EndingSignals::~EndingSignals() {
    for (const int signal : kHandled) {
        ::sigaction(signal, &g_previous[signal], nullptr);
    }
    if (m_watcher.joinable()) {
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &kStop, 1);
        m_watcher.join();
    }
    for (int& end : g_pipe) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

void EndingSignals::watch() {
    for (;;) {
        std::uint8_t number = kStop;
        const ssize_t n = ::read(g_pipe[0], &number, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n != 1 || number == kStop) {
            return;
        }
        const int signal = number;
        m_lastWords(signal);
        // As the signal would have gone without the handler.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        sigset_t only;
        // A signal blocked in this thread would stay pending after raise, and the program would go
        // on.
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signal);
    }
}

} // namespace tessel
