// The message-box subsystem asked on this thread and its box shown on a fake window thread.

#include <gtest/gtest.h>

#include "Dialog/CMessageBox.hpp"
#include "DialogTestDoubles.hpp"

namespace orb::test {
namespace {

// One call of the show function as it arrived, with the thread it ran on, so the checks can be
// made after both boxes have returned.
struct Shown {
    std::wstring text;
    std::wstring caption;
    std::uint32_t style = 0;
    std::thread::id thread;
};

TEST(MessageBoxSplit, TheBoxRunsOnTheWindowThreadAndItsResultComesBack) {
    std::vector<Shown> shown;
    FakeNotifier notifier;
    CMessageBox box(
        [&](const std::wstring& text, const std::wstring& caption, std::uint32_t style) {
            shown.push_back({text, caption, style, std::this_thread::get_id()});
            // The two boxes get different results, 1 for style 0 and 7 for style 4, so an answer
            // mixed up between the calls would be noticed.
            return style == 4 ? 7 : 1; // "no" for a yes/no box
        },
        &notifier);
    // Declared last and so destroyed first, while the notifier and the box it refers to still
    // exist.
    FakeWindowThread window(notifier, [&](std::int32_t code) { return notifier.run(code); });
    window.runOnThread([&] { box.init(nullptr); });

    // messageBox takes the caption first, the show function the text first; the checks below pin
    // that order.
    EXPECT_EQ(box.messageBox(L"Orbel エラー", L"engine フォルダがありません。", 0), 1);
    EXPECT_EQ(box.messageBox(L"確認", L"続けますか?", 4), 7);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, L"Orbel エラー");
    EXPECT_EQ(shown[0].text, L"engine フォルダがありません。");
    EXPECT_EQ(shown[0].style, 0u);
    EXPECT_EQ(shown[0].thread, window.id());
    EXPECT_EQ(shown[1].style, 4u);
}

TEST(MessageBoxSplit, WithoutChannelTheBoxRunsOnTheCallingThread) {
    std::thread::id seen;
    CMessageBox box(
        [&](const std::wstring&, const std::wstring&, std::uint32_t) {
            // A default thread id belongs to no thread, so the last check also fails if the
            // function was not called.
            seen = std::this_thread::get_id();
            return 1;
        },
        nullptr);
    EXPECT_EQ(box.messageBox(L"c", L"t", 0), 1);
    EXPECT_EQ(seen, std::this_thread::get_id());
}

} // namespace
} // namespace orb::test
