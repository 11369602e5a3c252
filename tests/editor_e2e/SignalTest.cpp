// Signals that end a program: SIGHUP (the terminal that started Tessel was closed) asks about
// unsaved work as SIGTERM does; the others that can be caught write the recovery copy before
// the program ends; SIGPIPE is ignored.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

const std::string kFirstStroke = LineOp(10, 20, 100, 30, 1);
const std::string kSecondStroke = LineOp(20, 110, 110, 60, 1);

// The session's recovery copy once it shows `expected` (written within the recovery interval,
// 30 s, of the first change); empty when none does.
fs::path WaitForCopy(const TesselSession& tessel, const Picture& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(tessel.stateHome() / "tessel", ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("recovery-") && name.ends_with(".png") && Decode(entry.path()) == expected) {
                return entry.path();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return {};
}

TEST(Signals, SighupAsksAboutUnsavedWorkAsSigtermDoes) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(100, 30)});
    tessel.signal(SIGHUP);
    EXPECT_NE(tessel.dialogOrFrame("Tessel"), "") << "exit status " << tessel.waitForExit(0);
    if (tessel.waitForExit(0) == -1000) {
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
    }
    EXPECT_EQ(tessel.waitForExit(30000), 0) << tessel.output();
}

TEST(Signals, SigpipeIsIgnored) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.signal(SIGPIPE);
    tessel.tap("Right");
    EXPECT_EQ(tessel.waitForExit(0), -1000) << "exit status " << tessel.waitForExit(0);
}

struct Ending {
    int signal;
    const char* name;
    bool inADialog; // sent while the colour dialog is open
};

TEST(Signals, EndingSignalsWriteTheRecoveryCopyFirst) {
    const Ending endings[] = {
        {SIGQUIT, "SIGQUIT", false},
        {SIGUSR1, "SIGUSR1", false},
        {SIGUSR2, "SIGUSR2", false},
        {SIGALRM, "SIGALRM", false},
        {SIGQUIT, "SIGQUIT in a dialog", true},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        TesselSession tessel;
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(100, 30)});
        ASSERT_FALSE(WaitForCopy(tessel, ExpectedCanvas({kFirstStroke})).empty());
        // Within the recovery interval: not in the copy yet.
        tessel.drag({tessel.atCanvas(20, 110), tessel.atCanvas(110, 60)});
        if (ending.inADialog) {
            tessel.send("ctrl+c");
            ASSERT_NE(tessel.dialogOrFrame("色の設定"), "");
        }
        EXPECT_EQ(tessel.kill(ending.signal), 128 + ending.signal);
        EXPECT_FALSE(WaitForCopy(tessel, ExpectedCanvas({kFirstStroke, kSecondStroke})).empty())
            << "the copy holds the last stroke";
    }
}

} // namespace
} // namespace tessel_e2e
