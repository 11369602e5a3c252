#include "Core/Log/CrashFlush.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>

#include "Core/Log/LogFile.hpp"

namespace orb {

namespace {

constexpr int FatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM};

std::atomic<const LogFile*> g_file{nullptr};
struct sigaction g_previous[NSIG];

bool IsHandler(const struct sigaction& action) {
    if (action.sa_flags & SA_SIGINFO)
        return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// A close request: SIGTERM given to the handler that serves SIGINT. False when none does.
bool PassOnAsInterrupt(siginfo_t* info, void* context) {
    struct sigaction interrupt {};
    if (::sigaction(SIGINT, nullptr, &interrupt) != 0 || !IsHandler(interrupt))
        return false;
    if (interrupt.sa_flags & SA_SIGINFO)
        interrupt.sa_sigaction(SIGINT, info, context);
    else
        interrupt.sa_handler(SIGINT);
    return true;
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    if (const LogFile* file = g_file.load())
        file->writeOutFromSignal();
    if (signal == SIGTERM && PassOnAsInterrupt(info, context)) {
        errno = savedErrno;
        return;
    }
    // As it would have gone without this handler: the signal is blocked while it runs, so the
    // raised one arrives as soon as it returns (a fault that repeats on return does the same).
    ::sigaction(signal, &g_previous[signal], nullptr);
    ::raise(signal);
    errno = savedErrno;
}

void WriteOutAtExit() {
    if (const LogFile* file = g_file.load())
        file->writeOutFromSignal();
}

void InstallOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (const int signal : FatalSignals)
            ::sigaction(signal, &action, &g_previous[signal]);
        std::atexit(WriteOutAtExit);
    });
}

} // namespace

void SetCrashLogFile(const LogFile* file) {
    InstallOnce();
    g_file.store(file);
}

void ClearCrashLogFile(const LogFile* file) {
    const LogFile* expected = file;
    g_file.compare_exchange_strong(expected, nullptr);
}

} // namespace orb
