// The real GTK dialogs on the virtual display, driven through the X test extension.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>

#include "DialogDriver.hpp"
#include "Platform/Gtk/FilterList.hpp"
#include "Platform/Gtk/GtkPlatform.hpp"
#include "Platform/MessageBox.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

const std::wstring kImageFilters = L"PNG (*.png)\n*.png\nBMP (*.bmp)\n*.bmp\n\n";

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/orbel-dialog-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::string TypeAndEnter(const std::string& text) {
    return "xdotool type --delay 20 '" + text + "'\nsleep 0.3\nxdotool key Return\n";
}

TEST(GtkSaveDialog, TypedNameWithoutExtensionGetsTheFirstFiltersExtension) {
    TempFolder folder;
    DialogDriver driver;
    std::optional<std::wstring> path;
    const int status =
        driver.run([&] { path = driver.dialog().saveFile(L"名前をつけて保存", kImageFilters); },
                   FocusWindowScript("名前をつけて保存") + TypeAndEnter(folder.path().string() + "/out"));
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, (folder.path() / "out.png").wstring());
    EXPECT_FALSE(fs::exists(folder.path() / "out.png")); // the dialog only chooses
}

TEST(GtkSaveDialog, ReplacingAnExistingFileIsConfirmedForTheFinalName) {
    TempFolder folder;
    const fs::path existing = folder.path() / "exist.png";
    std::ofstream(existing) << "keep";
    DialogDriver driver;
    std::optional<std::wstring> path;
    const std::string script = FocusWindowScript("名前をつけて保存") + TypeAndEnter(folder.path().string() + "/exist") +
        // "No" keeps the save dialog open ...
        FocusWindowScript("上書きの確認") + "xdotool key alt+n\nsleep 0.5\n" +
        "find_window '名前をつけて保存' >/dev/null\n" +
        // ... and a second try answered "Yes" returns the name.
        "xdotool key Return\n" + FocusWindowScript("上書きの確認") + "xdotool key alt+y\n";
    const int status = driver.run([&] { path = driver.dialog().saveFile(L"名前をつけて保存", kImageFilters); }, script);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, existing.wstring());
    std::string content;
    std::ifstream(existing) >> content;
    EXPECT_EQ(content, "keep");
}

TEST(GtkSaveDialog, CancelAfterAnEarlierSaveReturnsNothing) {
    TempFolder folder;
    DialogDriver driver;
    std::optional<std::wstring> first;
    std::optional<std::wstring> second;
    driver.run([&] { first = driver.dialog().saveFile(L"名前をつけて保存", kImageFilters); },
               FocusWindowScript("名前をつけて保存") + TypeAndEnter(folder.path().string() + "/a.bmp"));
    ASSERT_EQ(first, std::optional<std::wstring>((folder.path() / "a.bmp").wstring()));
    const int status = driver.run([&] { second = driver.dialog().saveFile(L"名前をつけて保存", kImageFilters); },
                                  FocusWindowScript("名前をつけて保存") + "xdotool key Escape\n");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(second.has_value());
}

// The dialog stays above and centred on the application window; presses that reached the
// application window meanwhile are dropped.
TEST(GtkColorDialog, ReturnsTheChosenColourOpaqueAndIsTransientForTheApplication) {
    DialogDriver driver;
    std::optional<Color> color;
    const unsigned long app = driver.windowId();
    const std::string checks = "xprop -id \"$W\" WM_TRANSIENT_FOR | grep -qi \"$(printf '0x%x' " + std::to_string(app) +
        ")\"\n"
        "eval $(xdotool getwindowgeometry --shell \"$W\")\n"
        "CX=$((X + WIDTH / 2)); CY=$((Y + HEIGHT / 2))\n"
        "[ $((CX - 520)) -le 2 ] && [ $((520 - CX)) -le 2 ] && [ $((CY - 390)) -le 2 ] && [ $((390 - CY)) -le 2 ]\n"
        // A click on the application window beside the dialog, and a key pressed there.
        "xdotool mousemove 210 400 click 1\nsleep 0.3\n"
        "xdotool windowfocus --sync \"$W\"\nsleep 0.2\n";
    // The third swatch of the first row is the light yellow 0x80FFFF (blue, green, red).
    const int status = driver.run([&] { color = driver.dialog().chooseColor(); },
                                  FocusWindowScript("色の設定", 2, 2) + checks +
                                      "xdotool key Tab\nsleep 0.2\nxdotool key Right\nsleep 0.2\n"
                                      "xdotool key Return\nsleep 0.3\nxdotool key Return\n");
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(color.has_value());
    EXPECT_EQ(*color, Color(0xFF, 0xFF, 0x80, 0xFF));
    EXPECT_EQ(driver.pressesSeen(), 0) << "input given while the dialog was open reached the application";
}

TEST(GtkColorDialog, CancelReturnsNothing) {
    DialogDriver driver;
    std::optional<Color> color = Color(1, 2, 3, 4);
    const int status = driver.run([&] { color = driver.dialog().chooseColor(); },
                                  FocusWindowScript("色の設定", 2, 2) + "xdotool key Escape\n");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(color.has_value());
}

TEST(GtkMessageBox, ShowsTheJapaneseTextAndReturnsTheButton) {
    DialogDriver driver; // the display is open, so the GTK message dialog is used
    int result = 0;
    std::thread driverScript(
        [] { std::system(("set -e\n" + FocusWindowScript("Orbel 確認") + "xdotool key alt+n\n").c_str()); });
    result = platform::ShowPlatformMessageBox(L"保存しますか?", L"Orbel 確認", platform::MB_YESNO | platform::MB_ICONQUESTION);
    driverScript.join();
    EXPECT_EQ(result, platform::IDNO);
}

// GTK's own matcher lists upper-case names under the lower-case patterns.
TEST(GtkFileFilter, PatternsMatchRegardlessOfLetterCase) {
    ASSERT_TRUE(platform::EnsureGtk());
    GtkFileFilter* filter = gtk_file_filter_new();
    g_object_ref_sink(filter);
    gtk_file_filter_add_pattern(filter, platform::CaseInsensitivePattern(L"*.png").c_str());
    for (const auto& [name, listed] : {std::pair("out.PNG", true), std::pair("out.png", true),
                                       std::pair("OUT.Png", true), std::pair("out.bmp", false)}) {
        GtkFileFilterInfo info{};
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = name;
        EXPECT_EQ(gtk_file_filter_filter(filter, &info) != FALSE, listed) << name;
    }
    g_object_unref(filter);
}

} // namespace
} // namespace orb::test
