// What reaches the log file while the program still runs, and when it dies.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "log/LogFixture.hpp"

using orbtest::LoggerTest;
using orbtest::ReadBytes;
using orbtest::SilencedStandardError;

namespace {

class LogWhileRunning : public LoggerTest {
protected:
    std::string onDisk() { return ReadBytes(folder / "Editor_log.html"); }
};

TEST_F(LogWhileRunning, FailuresErrorsAndWarningsAreOnDiskAtOnce) {
    struct Case {
        std::int32_t level;
        bool atOnce;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}};
    SilencedStandardError quiet;
    logger->flush();
    for (const Case& c : cases) {
        const std::string text = "entry of level " + std::to_string(c.level);
        const std::size_t before = logger->writeOuts();
        logger->write(orb::NarrowToWide(text), c.level);
        if (c.atOnce) {
            EXPECT_NE(onDisk().find(text), std::string::npos) << c.level;
        } else {
            // Ordinary entries wait in the buffer (unless the second-old write-out rule struck).
            EXPECT_TRUE(onDisk().find(text) == std::string::npos || logger->writeOuts() > before) << c.level;
        }
    }
    logger->flush();
    EXPECT_NE(onDisk().find("entry of level 5"), std::string::npos);
}

TEST_F(LogWhileRunning, OrdinaryEntriesGoOutAtMostOnceASecond) {
    SilencedStandardError quiet;
    const auto start = std::chrono::steady_clock::now();
    const std::size_t before = logger->writeOuts();
    logger->write(L"first ordinary entry", 5);
    // A few entries keep coming, far too few to fill the buffer: within a second or so of the
    // last write-out the first one is on disk.
    const auto deadline = start + std::chrono::seconds(30);
    while (onDisk().find("first ordinary entry") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        logger->write(L"tick", 5);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(onDisk().find("first ordinary entry"), std::string::npos);
    // One write-out per second at most, besides one per full buffer.
    const std::size_t fullBuffers = onDisk().size() / orb::LogFile::Capacity;
    EXPECT_LE(logger->writeOuts() - before, static_cast<std::size_t>(seconds) + 2 + fullBuffers);
}

TEST_F(LogWhileRunning, FinishedLogIsStillACompletePage) {
    SilencedStandardError quiet;
    logger->write(L"warned", 2);
    logger->write(L"informed", 5);
    const std::string text = finish();
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF<!DOCTYPE html>\n", 0), 0u);
    EXPECT_LT(text.find("warned"), text.find("informed"));
    EXPECT_EQ(text.substr(text.size() - 15), "</body>\n</html>");
    EXPECT_EQ(text.find("warned"), text.rfind("warned")) << "written twice";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A child process that logs, then dies in the way given; the parent reads the log it left.
struct Death {
    const char* description;
    int signal;
    void (*die)();
};

void Abort() { std::abort(); }
void Segfault() { *static_cast<volatile int*>(nullptr) = 1; }
void Raise(int signal) { ::raise(signal); }
void Bus() { Raise(SIGBUS); }
void Fpe() { Raise(SIGFPE); }
void Ill() { Raise(SIGILL); }
void Term() { Raise(SIGTERM); }

// Forks a child that opens a log named "Child" in the folder and runs `body` with it; the
// child's process id. The body ends the child in its own way.
template <typename Body>
pid_t ForkLoggingChild(const orbtest::TempFolder& folder, Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::chdir(folder.path().c_str());
        SilencedStandardError quiet;
        auto* logger = new orb::CLogger();
        logger->initFor(L"/x/Child");
        body(*logger);
        ::_exit(3);
    }
    return pid;
}

class LogAtDeath : public ::testing::TestWithParam<Death> {};

TEST_P(LogAtDeath, BufferedEntriesReachTheFile) {
    const int signal = GetParam().signal;
    if (kAddressSanitizer && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE)) {
        GTEST_SKIP() << "the address sanitizer keeps these signals for its own report";
    }
    orbtest::TempFolder folder;
    const pid_t pid = ForkLoggingChild(folder, [](orb::CLogger& logger) {
        logger.write(L"started", 5);
        logger.writeRaw(L"<hr width=\"76%\">");
        logger.write(L"last words", 5);
        GetParam().die();
    });
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    const std::string log = ReadBytes(folder / "Child_log.html");
    EXPECT_EQ(log.rfind("\xEF\xBB\xBF<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(log.find("<p class=\"info\">started</p>\n<hr width=\"76%\">\n<p class=\"info\">last words</p>\n"),
              std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(Signals, LogAtDeath,
                         ::testing::Values(Death{"Abort", SIGABRT, Abort}, Death{"NullWrite", SIGSEGV, Segfault},
                                           Death{"Bus", SIGBUS, Bus}, Death{"FloatingPoint", SIGFPE, Fpe},
                                           Death{"IllegalInstruction", SIGILL, Ill}, Death{"Term", SIGTERM, Term}),
                         [](const auto& info) { return std::string(info.param.description); });

volatile std::sig_atomic_t g_interrupted = 0;

// With a handler serving SIGINT (the window system's close request), SIGTERM is handed to it
// and the program goes on to end in its own way; the log is written out all the same.
TEST(LogAtTermination, TermIsACloseRequestWhileInterruptIsHandled) {
    orbtest::TempFolder folder;
    const pid_t pid = ForkLoggingChild(folder, [&folder](orb::CLogger& logger) {
        std::signal(SIGINT, [](int) { g_interrupted = 1; });
        logger.write(L"before the request", 5);
        ::raise(SIGTERM);
        const std::string log = ReadBytes(folder / "Child_log.html");
        ::_exit(g_interrupted == 1 && log.find("before the request") != std::string::npos ? 0 : 4);
    });
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LogAtExit, ExitWithTheLoggerStillOpenWritesTheBuffer) {
    orbtest::TempFolder folder;
    const pid_t pid = ForkLoggingChild(folder, [](orb::CLogger& logger) {
        logger.write(L"said before exit", 5);
        std::exit(0);
    });
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(ReadBytes(folder / "Child_log.html").find("said before exit"), std::string::npos);
}

} // namespace
