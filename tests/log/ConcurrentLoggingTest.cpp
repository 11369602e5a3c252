/*
 * Drives one logger from two threads through its once-only, ordinary and raw calls, then checks
 * the page body and standard error line by line. Each entry carries its writer's letter, its index
 * and a tail whose length follows from the index, so any line can be judged whole without looking
 * at its neighbours.
 */
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "log/LogFixture.hpp"

using orbtest::LoggerTest;

namespace {

// Two threads log at once, as the window thread and the main thread do: every entry must come
// out whole, on a line of its own, and none may be lost.
TEST_F(LoggerTest, TwoThreadsNeverInterleaveEntries) {
    constexpr int PerThread = 3000;
    const auto run = [&](wchar_t who) {
        for (int i = 0; i < PerThread; ++i) {
            const std::wstring text =
                orb::Format(who, L':', i, L':', std::wstring(static_cast<std::size_t>(i % 97), who));
            // The number must differ for every entry, or the logger would drop one as a repeat:
            // index 3 gives 6 for writer a and 7 for writer b.
            if (i % 3 == 0)
                logger->writeOnce(5, text, i * 2 + (who == L'b'));
            else if (i % 3 == 1)
                logger->write(text, 5);
            else
                logger->writeRaw(L"<raw>" + text + L"</raw>");
        }
    };
    ::testing::internal::CaptureStderr();
    std::thread first(run, L'a');
    std::thread second(run, L'b');
    first.join();
    second.join();
    const std::string debugOutput = ::testing::internal::GetCapturedStderr();
    const std::string body = finishBody();

    const std::regex entry(R"(<p class="info">([ab]):(\d+):([ab]*)</p>|<raw>([ab]):(\d+):([ab]*)</raw>)");
    std::istringstream lines(body);
    std::string line;
    int counts[2] = {0, 0};
    while (std::getline(lines, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
        // Groups 1 to 3 belong to the paragraph form and 4 to 6 to the raw form; only one set
        // matches on a line.
        const bool raw = m[4].matched;
        const std::string who = raw ? m[4] : m[1];
        const int index = std::stoi(raw ? m[5] : m[2]);
        const std::string tail = raw ? m[6] : m[3];
        // Index 100 must bring 100 % 97 = 3 letters, all the writer's own.
        ASSERT_EQ(tail, std::string(static_cast<std::size_t>(index % 97), who[0])) << line;
        ++counts[who == "b"];
    }
    EXPECT_EQ(counts[0], PerThread);
    EXPECT_EQ(counts[1], PerThread);

    std::istringstream debugLines(debugOutput);
    int debugCount = 0;
    const std::regex debugLine(R"(\[info\]([ab]):(\d+):([ab]*))");
    while (std::getline(debugLines, line)) {
        ASSERT_TRUE(std::regex_match(line, debugLine)) << line;
        ++debugCount;
    }
    // Raw entries go to the page alone, so each writer leaves 3000 - 1000 = 2000 lines here, 4000
    // together.
    EXPECT_EQ(debugCount, 2 * (PerThread - PerThread / 3));
}

} // namespace
