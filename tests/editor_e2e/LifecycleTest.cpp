// Escape and the close button end Tessel at once, without asking about unsaved changes.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "TesselSession.hpp"
#include "support/WindowManager.hpp"

namespace tessel_e2e {
namespace {

TEST(Lifecycle, EscapeEndsTheProgramWithExitCodeZero) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(10, 10), tessel.atCanvas(100, 100)}); // unsaved work
    tessel.tap("Escape");
    EXPECT_EQ(tessel.waitForExit(15000), 0) << tessel.output();
}

TEST(Lifecycle, TheCloseButtonEndsTheProgramWithExitCodeZero) {
    WindowManager openbox;
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(10, 10), tessel.atCanvas(100, 100)}); // unsaved work
    ASSERT_TRUE(tessel.clickCloseButton());
    EXPECT_EQ(tessel.waitForExit(15000), 0) << tessel.output();
}

} // namespace
} // namespace tessel_e2e
