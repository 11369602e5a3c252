// The driver itself: a dialog left open or a failed step ends the run with a failure that
// names the dialog and the step, instead of a hang.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "DialogDriver.hpp"

namespace orb::test {
namespace {

const std::wstring kFilters = L"PNG (*.png)\n*.png\n\n";

// Waits until a visible window is transient for $W (a question the dialog asked).
const char* const kWaitForChildDialog = R"SH(found=
for i in $(seq 1 300); do
  for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
    if xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "$(printf '0x%x' "$W")"; then found=$w; fi
  done
  if [ -n "$found" ]; then break; fi
  sleep 0.1
done
[ -n "$found" ]
)SH";

TEST(DialogDriver, ReportsAndClosesADialogLeftOpen) {
    struct Case {
        const char* what;
        bool open; // the open-file dialog, else the save-file dialog
        std::string script;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"script ends early",
         false,
         "find_window '保存' >/dev/null\n",
         {"save-file dialog", "still open 2 s after the script ended", "last step: find_window '保存'"}},
        {"failing step",
         false,
         "find_window '保存' >/dev/null\nfalse\nxdotool key Return\n",
         {"save-file dialog", "exit status 1", "last step: false"}},
        // GTK's own error message runs a loop of its own inside the file chooser.
        {"GTK error message",
         true,
         FocusWindowScript("開く") +
             "show_location \"$W\"\n"
             "xdotool type --delay 20 '/orbel-no-such-folder/pic.png'\n"
             "typed_path \"$W\" '/orbel-no-such-folder/pic.png'\n"
             "accept_dialog \"$W\"\n" +
             kWaitForChildDialog,
         {"open-file dialog", "still open"}},
    };
    DialogDriver driver;
    driver.setCloseLimit(std::chrono::seconds(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::wstring> path = L"untouched";
        int status = 0;
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter capture(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            status = driver.run(
                [&] {
                    path = c.open ? driver.dialog().openFile(L"開く", kFilters)
                                  : driver.dialog().saveFile(L"保存", kFilters);
                },
                c.script);
        }
        EXPECT_NE(status, 0);
        EXPECT_FALSE(path.has_value());
        ASSERT_EQ(failures.size(), 1);
        const std::string message = failures.GetTestPartResult(0).message();
        for (const std::string& part : c.reported) {
            EXPECT_NE(message.find(part), std::string::npos) << part << " not in:\n" << message;
        }
    }
}

} // namespace
} // namespace orb::test
