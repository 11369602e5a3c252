// Escape and the close button end Tessel at once, without asking about unsaved changes.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

TEST(Lifecycle, EscapeEndsTheProgramWithExitCodeZero) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(10, 10), tessel.atCanvas(100, 100)});  // unsaved work
    tessel.tap("Escape");
    EXPECT_EQ(tessel.waitForExit(15000), 0) << tessel.output();
}

// A window manager gives the window its close button.
class WindowManager {
public:
    WindowManager() {
        m_pid = fork();
        if (m_pid == 0) {
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    ~WindowManager() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
};

TEST(Lifecycle, TheCloseButtonEndsTheProgramWithExitCodeZero) {
    WindowManager openbox;
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(10, 10), tessel.atCanvas(100, 100)});  // unsaved work
    ASSERT_TRUE(tessel.clickCloseButton());
    EXPECT_EQ(tessel.waitForExit(15000), 0) << tessel.output();
}

} // namespace
} // namespace tessel_e2e
