// The dialogs through the engine's own program entry: `Main` asks on the main thread, the
// engine's window thread shows the GTK dialog, xdotool answers it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppRun.hpp"
#include "support/DialogScript.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;


// Builds the bash script that answers one dialog: it waits for the window, focuses it and clicks
// near its corner, then runs the steps, which find the window id in $W. The title stands in single
// quotes and so must not contain one. With set -e the first failing step ends the script with a
// non-zero status.
std::string Drive(const std::string& title, const std::string& steps) {
    return std::string("set -e\n") + kDialogScriptFunctions + "W=$(find_window '" + title + "')\n" +
        "focus_window \"$W\"\nxdotool mousemove --window \"$W\" 2 2 click 1\nsync_window \"$W\"\n" + steps;
}

// A file that was not written reads as an empty string, so the searches in the tests fail and not
// the reading.
std::string ReadResult(const AppFolder& folder) {
    std::ifstream in(folder.path() / "dialog_app_result.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DialogThroughEngine, SavePathTypedWithoutExtension) {
    AppFolder folder("dialog-save", "bDisplaySplash = false");
    const std::string target = (folder.path() / "picture").string();
    // Written on the driver's thread and read only after RunApp has joined it, so it needs no
    // lock. It stays -1 if the driver did not get that far.
    int driverStatus = -1;
    const AppResult run = RunApp(DIALOG_APP, folder, {{"DIALOG_APP_ACTION", "save"}}, [&] {
        driverStatus = std::system(
            Drive("名前をつけて保存", "xdotool type --delay 20 '" + target + "'\ntyped_path \"$W\"\naccept_dialog \"$W\"\n")
                .c_str());
    });
    EXPECT_EQ(driverStatus, 0);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    const std::string result = ReadResult(folder);
    // The typed name has no extension; .png comes from the first filter the application passes.
    // The line break in the search makes sure nothing follows the extension.
    EXPECT_NE(result.find("path " + target + ".png\n"), std::string::npos) << result;
    EXPECT_NE(result.find("pressed frames 0\n"), std::string::npos) << result;
}

TEST(DialogThroughEngine, ColourChosenWhileTheApplicationWindowIsClicked) {
    AppFolder folder("dialog-color", "bDisplaySplash = false");
    int driverStatus = -1;
    // A click on the application window while the dialog is open, then the third swatch of the
    // first row (0x80FFFF: red 255, green 255, blue 128).
    const AppResult run = RunApp(DIALOG_APP, folder, {{"DIALOG_APP_ACTION", "color"}}, [&] {
        // $A is the application window, clicked while the dialog is open. The dialog is then
        // focused again so that the keys reach it, and each sync_window waits before the next key
        // is sent.
        driverStatus = std::system(Drive("色の設定",
                                         "A=$(xdotool search --onlyvisible --name '^Orbel App$' | head -n1)\n"
                                         "xdotool mousemove --window \"$A\" 5 5 click 1\n"
                                         "focus_window \"$W\"\nsync_window \"$W\"\n"
                                         "xdotool key Tab\nsync_window \"$W\"\nxdotool key Right\n"
                                         "sync_window \"$W\"\nxdotool key Return\nsync_window \"$W\"\n"
                                         "xdotool key Return\n")
                                       .c_str());
    });
    EXPECT_EQ(driverStatus, 0);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    const std::string result = ReadResult(folder);
    // The application passes a start colour with alpha 128, but the chosen colour comes back
    // opaque, with 255.
    EXPECT_NE(result.find("color 255 255 128 255\n"), std::string::npos) << result;
    EXPECT_NE(result.find("pressed frames 0\n"), std::string::npos) << result;
}

} // namespace
} // namespace orb::test
