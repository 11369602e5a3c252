#pragma once

// Runs a piece of a test in a child process, for what must not touch the test process itself:
// a file-size limit, or giving up root's power to write anywhere.

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orbtest {

inline constexpr uid_t NobodyId = 65534;

struct ChildLimits {
    bool unprivileged = false; // as root: run as nobody, so that permission bits count
    long fileSizeLimit = -1; // RLIMIT_FSIZE in bytes (a full disk); writes past it fail with EFBIG
};

// The child's result: the body's own value, or -1 when the child did not end normally.
inline int RunInChild(const ChildLimits& limits, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (limits.fileSizeLimit >= 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(limits.fileSizeLimit), static_cast<rlim_t>(limits.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(90);
        }
        if (limits.unprivileged && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
                ::_exit(91);
        }
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace orbtest
