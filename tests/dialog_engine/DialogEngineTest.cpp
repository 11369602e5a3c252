// The dialogs through the engine's own program entry: `Main` asks on the main thread, the
// engine's window thread shows the GTK dialog, xdotool answers it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppRun.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

// xdotool's name search does not match Japanese titles: compare the names one by one.
const char* const kFindWindow = R"SH(find_window() {
  for i in $(seq 1 300); do
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then echo "$w"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}
)SH";

std::string Drive(const std::string& title, const std::string& steps) {
    return std::string("set -e\n") + kFindWindow + "W=$(find_window '" + title + "')\n" +
        "xdotool windowfocus --sync \"$W\"\nxdotool mousemove --window \"$W\" 2 2 click 1\nsleep 0.3\n" + steps;
}

std::string ReadResult(const AppFolder& folder) {
    std::ifstream in(folder.path() / "dialog_app_result.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DialogThroughEngine, SavePathTypedWithoutExtension) {
    AppFolder folder("dialog-save", "bDisplaySplash = false");
    const std::string target = (folder.path() / "picture").string();
    int driverStatus = -1;
    const AppResult run = RunApp(DIALOG_APP, folder, {{"DIALOG_APP_ACTION", "save"}}, [&] {
        driverStatus = std::system(
            Drive("名前をつけて保存", "xdotool type --delay 20 '" + target + "'\nsleep 0.3\nxdotool key Return\n")
                .c_str());
    });
    EXPECT_EQ(driverStatus, 0);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    const std::string result = ReadResult(folder);
    EXPECT_NE(result.find("path " + target + ".png\n"), std::string::npos) << result;
    EXPECT_NE(result.find("pressed frames 0\n"), std::string::npos) << result;
}

TEST(DialogThroughEngine, ColourChosenWhileTheApplicationWindowIsClicked) {
    AppFolder folder("dialog-color", "bDisplaySplash = false");
    int driverStatus = -1;
    // A click on the application window while the dialog is open, then the third swatch of the
    // first row (0x80FFFF: red 255, green 255, blue 128).
    const AppResult run = RunApp(DIALOG_APP, folder, {{"DIALOG_APP_ACTION", "color"}}, [&] {
        driverStatus = std::system(Drive("色の設定",
                                         "A=$(xdotool search --onlyvisible --name '^Orbel App$' | head -n1)\n"
                                         "xdotool mousemove --window \"$A\" 5 5 click 1\nsleep 0.3\n"
                                         "xdotool windowfocus --sync \"$W\"\nsleep 0.2\n"
                                         "xdotool key Tab\nsleep 0.2\nxdotool key Right\nsleep 0.2\n"
                                         "xdotool key Return\nsleep 0.3\nxdotool key Return\n")
                                       .c_str());
    });
    EXPECT_EQ(driverStatus, 0);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    const std::string result = ReadResult(folder);
    EXPECT_NE(result.find("color 255 255 128 255\n"), std::string::npos) << result;
    EXPECT_NE(result.find("pressed frames 0\n"), std::string::npos) << result;
}

} // namespace
} // namespace orb::test
