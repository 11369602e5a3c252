// Escape and the close button end Tessel with exit code 0; with unsaved changes they ask first
// (answered No here; the whole question is in UnsavedTest.cpp).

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
    tessel.send("Escape");
    ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
    EXPECT_EQ(tessel.waitForExit(15000), 0) << tessel.output();
}

TEST(Lifecycle, TheCloseButtonEndsTheProgramWithExitCodeZero) {
    WindowManager openbox;
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(10, 10), tessel.atCanvas(100, 100)}); // unsaved work
    ASSERT_TRUE(tessel.clickCloseButton());
    ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
    EXPECT_EQ(tessel.waitForExit(15000), 0) << tessel.output();
}

} // namespace
} // namespace tessel_e2e
