// The real GTK dialogs on the virtual display, driven through the X test extension.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>

#include "DialogDriver.hpp"
#include "Orbel/Text.hpp"
#include "Platform/Gtk/FilterList.hpp"
#include "Platform/DialogToolkit.hpp"
#include "Dialog/ShowMessageBox.hpp"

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
    return "xdotool type --delay 20 '" + text + "'\ntyped_path \"$W\"\naccept_dialog \"$W\"\n";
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

// A folder whose name is not UTF-8 (Latin-1 "café"): the chosen path keeps its bytes.
TEST(GtkSaveDialog, AFolderNamedInAnotherEncodingKeepsItsBytes) {
    TempFolder folder;
    const std::string latin1 = folder.path().string() + "/caf\xE9";
    ASSERT_EQ(::mkdir(latin1.c_str(), 0755), 0);
    const fs::path workingFolder = fs::current_path();
    ASSERT_EQ(::chdir(latin1.c_str()), 0); // a save dialog starts in the working folder
    DialogDriver driver;
    std::optional<std::wstring> path;
    const int status = driver.run([&] { path = driver.dialog().saveFile(L"名前をつけて保存", kImageFilters); },
                                  FocusWindowScript("名前をつけて保存") + TypeAndEnter("out"));
    ::chdir(workingFolder.c_str());
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(WideToNarrow(*path), latin1 + "/out.png");
}

// A suggested name that is not UTF-8 (Latin-1 "pic\xE9.png", the picture being saved back):
// accepted as offered, and after a change of filter, the returned path keeps its bytes.
TEST(GtkSaveDialog, ASuggestedNameInAnotherEncodingKeepsItsBytes) {
    const std::wstring filters = L"PNG (*.png)\n*.png\nBMP (*.bmp)\n*.bmp\n\n";
    struct Case {
        const char* description;
        std::string keys; // after the dialog has the focus
        std::string returned; // the name returned
    };
    const std::string replaceYes = FocusWindowScript("上書きの確認") + "xdotool key alt+y\n";
    const Case cases[] = {
        {"accepted as offered", "sync_window \"$W\"\nxdotool key Return\n" + replaceYes, "pic\xE9.png"},
        {"another filter chosen",
         "eval $(xdotool getwindowgeometry --shell \"$W\")\n"
         "xdotool mousemove --window \"$W\" $((WIDTH - 40)) $((HEIGHT - 56)) click 1\nsync_window \"$W\"\n"
         "xdotool key --clearmodifiers Down\nxdotool key Return\nsync_window \"$W\"\nxdotool key alt+s\n",
         "pic\xE9.bmp"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string offered = folder.path().string() + "/pic\xE9.png";
        std::ofstream(offered) << "keep";
        DialogDriver driver;
        std::optional<std::wstring> path;
        const int status = driver.run(
            [&] { path = driver.dialog().saveFileAt(L"名前をつけて保存", filters, NarrowToWide(offered)); },
            FocusWindowScript("名前をつけて保存") + c.keys);
        EXPECT_EQ(status, 0) << c.description;
        ASSERT_TRUE(path.has_value()) << c.description;
        EXPECT_EQ(WideToNarrow(*path), folder.path().string() + "/" + c.returned) << c.description;
    }
}

TEST(GtkSaveDialog, ReplacingAnExistingFileIsConfirmedForTheFinalName) {
    TempFolder folder;
    const fs::path existing = folder.path() / "exist.png";
    std::ofstream(existing) << "keep";
    DialogDriver driver;
    std::optional<std::wstring> path;
    const std::string script = FocusWindowScript("名前をつけて保存") + TypeAndEnter(folder.path().string() + "/exist") +
        // "No" keeps the save dialog open ...
        FocusWindowScript("上書きの確認") + "xdotool key alt+n\nwait_gone '上書きの確認'\n" +
        FocusWindowScript("名前をつけて保存") +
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
        "[ $((CX - 520)) -le 2 ] && [ $((520 - CX)) -le 2 ] && [ $((CY - 390)) -le 2 ] && [ $((390 - CY)) -le 2 ] ||"
        " { echo \"centred at $CX $CY\" >&2; exit 1; }\n"
        // A click on the application window beside the dialog, and a key pressed there.
        "xdotool mousemove 210 400 click 1\n"
        "focus_window \"$W\"\nsync_window \"$W\"\n";
    // The third swatch of the first row is the light yellow 0x80FFFF (blue, green, red).
    const int status = driver.run([&] { color = driver.dialog().chooseColor(); },
                                  FocusWindowScript("色の設定", 2, 2) + checks +
                                      "xdotool key Tab\nsync_window \"$W\"\nxdotool key Right\nsync_window \"$W\"\n"
                                      "xdotool key Return\nsync_window \"$W\"\nxdotool key Return\n");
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
    const int status = driver.runHere(
        "message box",
        [&] {
            result = ShowMessageBoxNow(L"保存しますか?", L"Orbel 確認", MB_YESNO | MB_ICONQUESTION);
        },
        FocusWindowScript("Orbel 確認") + "xdotool key alt+n\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(result, IDNO);
}

// Ctrl+L opens the file chooser's location entry at once (and hides it when it has the focus
// already, as after a name that was not taken: show_location presses it until the entry has
// the keyboard); typing "/" into the file list would open it too, but the keys that follow the
// "/" at once can be lost while it appears. The path is complete in the entry before Return.
std::string TypeLocation(const std::string& path) {
    return "show_location \"$W\"\nxdotool key ctrl+a\nxdotool type --delay 20 '" + path + "'\ntyped_path \"$W\" '" +
        path + "'\n";
}

TEST(GtkOpenDialog, ReturnsOnlyAnExistingFileAndLeavesTheWorkingFolder) {
    TempFolder folder;
    std::ofstream(folder.path() / "pic.png") << "x";
    const fs::path workingFolder = fs::current_path();
    DialogDriver driver;
    std::optional<std::wstring> path;
    // A missing name keeps the dialog open; the existing file typed next is returned.
    const std::string script = FocusWindowScript("開く") + TypeLocation(folder.path().string() + "/missing.png") +
        "xdotool key Return\nsync_window \"$W\"\n" +
        TypeLocation(folder.path().string() + "/pic.png") + "accept_dialog \"$W\"\n";
    const int status = driver.run([&] { path = driver.dialog().openFile(L"開く", kImageFilters); }, script);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, (folder.path() / "pic.png").wstring());
    EXPECT_EQ(fs::current_path(), workingFolder);
}

TEST(GtkOpenDialog, CancelAfterAnEarlierOpenReturnsNothing) {
    TempFolder folder;
    std::ofstream(folder.path() / "pic.bmp") << "x";
    DialogDriver driver;
    std::optional<std::wstring> first;
    std::optional<std::wstring> second;
    EXPECT_EQ(driver.run([&] { first = driver.dialog().openFile(L"開く", kImageFilters); },
                         FocusWindowScript("開く") + TypeLocation(folder.path().string() + "/pic.bmp") +
                             "accept_dialog \"$W\"\n"),
              0);
    ASSERT_EQ(first, std::optional<std::wstring>((folder.path() / "pic.bmp").wstring()));
    EXPECT_EQ(driver.run([&] { second = driver.dialog().openFile(L"開く", kImageFilters); },
                         FocusWindowScript("開く") + "xdotool key Escape\n"),
              0);
    EXPECT_FALSE(second.has_value());
}

// Choosing another filter in the save dialog: an extension the new filter does not list gives
// way to its first one; a name without extension gets the selected filter's on return.
TEST(GtkSaveDialog, ChangingTheFilterChangesTheTypedExtension) {
    const std::wstring filters = L"PNG (*.png)\n*.png\nBMP (*.bmp)\n*.bmp\nすべての形式 (*.*)\n*.*\n\n";
    struct Case {
        const char* typed;
        int filterRow; // 0 is the first filter
        const char* returned;
    };
    const Case cases[] = {
        {"pic.png", 1, "pic.bmp"},
        {"pic", 1, "pic.bmp"},
        {"pic.BMP", 1, "pic.BMP"}, // already listed, regardless of letter case
        {"pic.png", 2, "pic.png"}, // "*.*" lists every extension
    };
    TempFolder folder;
    DialogDriver driver;
    for (const Case& c : cases) {
        std::string keys = "xdotool key --clearmodifiers";
        for (int i = 0; i < c.filterRow; ++i) {
            keys += " Down";
        }
        // The filter list sits at the lower right corner; its menu opens on the current row.
        const std::string script = FocusWindowScript("名前をつけて保存") + "xdotool type --delay 20 '" +
            folder.path().string() + "/" + c.typed +
            "'\ntyped_path \"$W\"\n"
            "eval $(xdotool getwindowgeometry --shell \"$W\")\n"
            "xdotool mousemove --window \"$W\" $((WIDTH - 40)) $((HEIGHT - 56)) click 1\nsync_window \"$W\"\n" +
            (c.filterRow > 0 ? keys + "\n" : "") +
            // Return picks the filter; the save button's mnemonic then works at once (no list of
            // completions popped up over the name field to swallow it).
            "xdotool key Return\nsync_window \"$W\"\nxdotool key alt+s\n";
        std::optional<std::wstring> path;
        const int status = driver.run([&] { path = driver.dialog().saveFile(L"名前をつけて保存", filters); }, script);
        EXPECT_EQ(status, 0) << c.typed;
        EXPECT_EQ(path, std::optional<std::wstring>((folder.path() / c.returned).wstring())) << c.typed;
    }
}

// The folder dialog opens at the start folder.
TEST(GtkFolderDialog, OpensAtTheStartFolderAndReturnsTheChosenOne) {
    TempFolder folder;
    fs::create_directory(folder.path() / "sub");
    struct Case {
        std::string keys;
        std::optional<fs::path> returned;
    };
    const Case cases[] = {
        {"xdotool key alt+s\n", folder.path()},
        {TypeLocation(folder.path().string() + "/sub") + "xdotool key alt+s\n", folder.path() / "sub"},
        {"xdotool key Escape\n", std::nullopt},
    };
    DialogDriver driver;
    for (const Case& c : cases) {
        std::optional<std::wstring> path = L"untouched";
        const int status = driver.run([&] { path = driver.dialog().chooseFolder(folder.path().wstring()); },
                                      FocusWindowScript("フォルダーの参照") + c.keys);
        EXPECT_EQ(status, 0) << c.keys;
        EXPECT_EQ(path, c.returned ? std::optional<std::wstring>(c.returned->wstring()) : std::nullopt) << c.keys;
    }
}

// The file choosers take their size only once shown; they are centred on the application
// window with that size, kept inside the 1280x1024 screen of the virtual display.
TEST(GtkFileDialogs, StayOnTheScreen) {
    // (An && list that fails before its last test does not stop a `set -e` script: the
    // checks end in an explicit exit.)
    const std::string onScreen = R"SH(fits() {
  eval $(xdotool getwindowgeometry --shell "$W")
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ]
}
for i in $(seq 1 100); do
  if fits; then break; fi
  sleep 0.1
done
fits || { echo "off the screen: $X $Y $WIDTH $HEIGHT" >&2; exit 1; }
xdotool key Escape
)SH";
    TempFolder folder;
    DialogDriver driver;
    struct Case {
        const char* title;
        std::function<bool()> ask;
    };
    const Case cases[] = {
        {"開く", [&] { return driver.dialog().openFile(L"開く", kImageFilters).has_value(); }},
        {"名前をつけて保存", [&] { return driver.dialog().saveFile(L"名前をつけて保存", kImageFilters).has_value(); }},
        {"フォルダーの参照", [&] { return driver.dialog().chooseFolder(folder.path().wstring()).has_value(); }},
    };
    for (const Case& c : cases) {
        bool chosen = true;
        EXPECT_EQ(driver.run([&] { chosen = c.ask(); }, FocusWindowScript(c.title) + onScreen), 0) << c.title;
        EXPECT_FALSE(chosen) << c.title;
    }
}

bool FontFamilyInstalled(const char* name) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        found = std::string(pango_font_family_get_name(families[i])) == name;
    }
    g_free(families);
    return found;
}

// The dialog opens at Meiryo (the sans-serif family where it is missing) and 16 pixels, 12
// points at 96 dots per inch; the size returned is in whole points, truncated.
TEST(GtkFontDialog, ReturnsTheFaceAndTheSizeInWholePoints) {
    ASSERT_TRUE(platform::EnsureGtk());
    const std::wstring face = FontFamilyInstalled("メイリオ") ? L"メイリオ" : L"Sans";
    struct Case {
        std::string keys;
        std::optional<DialogFont> returned;
    };
    // Four tabs lead from the search field to the size field.
    const std::string toSize = "xdotool key Tab Tab Tab Tab\nsync_window \"$W\"\n";
    const Case cases[] = {
        {"xdotool key Return\n", DialogFont{face, 12}},
        {toSize + "xdotool key ctrl+a\nxdotool type 10.5\nxdotool key Return\nsync_window \"$W\"\n"
                   "xdotool key Tab Tab space\n",
         DialogFont{face, 10}},
        {"xdotool key Escape\n", std::nullopt},
    };
    DialogDriver driver;
    for (const Case& c : cases) {
        std::optional<DialogFont> font = DialogFont{L"untouched", 1};
        const int status =
            driver.run([&] { font = driver.dialog().chooseFont(); }, FocusWindowScript("フォント") + c.keys);
        EXPECT_EQ(status, 0) << c.keys;
        EXPECT_EQ(font, c.returned) << c.keys;
    }
}

// GTK's own matcher lists upper-case names under the lower-case patterns.
TEST(GtkFileFilter, PatternsMatchRegardlessOfLetterCase) {
    ASSERT_TRUE(platform::EnsureGtk());
    GtkFileFilter* filter = gtk_file_filter_new();
    g_object_ref_sink(filter);
    gtk_file_filter_add_pattern(filter, platform::CaseInsensitivePattern("*.png").c_str());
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
