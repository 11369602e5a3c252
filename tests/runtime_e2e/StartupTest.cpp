#include "AppRunner.hpp"
#include "Platform/EngineModules.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <thread>

namespace appruns {
namespace {

const std::string Separator = "<hr width=\"76%\">";

bool IsDateTime(const std::string& text) {
    return std::regex_match(text, std::regex(R"(\d{4}/\d{1,2}/\d{1,2} \d{2}:\d{2}:\d{2})"));
}

TEST(Startup, NormalRunLogsTheSequenceAndShutsDownInOrder) {
    AppFolder folder("normal");
    folder.writeConfig("bDisplaySplash = true");
    const AppRun run = RunApp(folder, {{"RUNTIME_TEST_APP_FRAMES", "3"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_GE(run.entries.size(), 10u);

    EXPECT_EQ(run.entries[0], (std::pair<std::string, std::string>{"info", "アプリケーションを開始します。"}));
    EXPECT_TRUE(IsDateTime(run.entries[1].second)) << run.entries[1].second;
    EXPECT_EQ(run.entries[2].second, "エンジンを初期化します。");
    EXPECT_EQ(run.entries[3].second, "Orbel Engine version May 2014 v2");

    // Start-up steps in their order.
    const char* steps[] = {"ウィンドウクラスを登録しました。",
                           "Media Foundation に対応していないため AAC / WMA オーディオファイルを読み込めません。",
                           "Wintab32.dll が無いので、ペンタブは利用できません。",
                           "エンジンの初期化が完了しました。",
                           "メインスレッドを開始しました",
                           "System::Update() : ExitEvent System::Exit() called",
                           "メインスレッドを終了しました",
                           "ウィンドウメッセージの終了を待機中です。"};
    int at = 0;
    for (const char* step : steps) {
        const int found = FindEntry(run, step, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << step;
        at = found + 1;
    }
    const int mfWarning = FindEntry(run, steps[1]);
    EXPECT_EQ(run.entries[static_cast<std::size_t>(mfWarning)].first, "warning");

    // The drain: between 0 and 16 "." entries, then the end of the window, the engine's end
    // and the closing date and time.
    int dots = 0;
    while (run.entries[static_cast<std::size_t>(at)].second == ".") {
        ++dots;
        ++at;
    }
    EXPECT_LE(dots, 16);
    EXPECT_EQ(run.entries[static_cast<std::size_t>(at)].second, "ウィンドウ表示を終了しました。");
    const int end = FindEntry(run, "エンジンを終了しました。", at);
    ASSERT_GE(end, 0);
    ASSERT_LT(end + 1, static_cast<int>(run.entries.size()));
    EXPECT_TRUE(IsDateTime(run.entries[static_cast<std::size_t>(end + 1)].second));

    // Separators around the main thread's run.
    EXPECT_NE(run.log.find("<p class=\"info\">メインスレッドを開始しました</p>\n" + Separator), std::string::npos);
    EXPECT_NE(run.log.find(Separator + "\n<p class=\"info\">メインスレッドを終了しました</p>"), std::string::npos);

    const std::string ending = "</body>\n</html>";
    std::string log = run.log;
    while (!log.empty() && log.back() == '\n') {
        log.pop_back();
    }
    ASSERT_GE(log.size(), ending.size());
    EXPECT_EQ(log.substr(log.size() - ending.size()), ending);
}

TEST(Startup, MissingEngineFolderShowsTwoBoxesAndExitsWithMinusOne) {
    AppFolder folder("noengine");
    folder.remove("engine");
    // No engine folder beside the program either: a copy of it runs from this folder.
    std::filesystem::copy_file(RUNTIME_TEST_APP, folder.path() / std::filesystem::path(RUNTIME_TEST_APP).filename());
    const AppRun run = RunApp(folder, {}, [](int pid) { DismissBoxes(pid, "^Orbel"); });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 255);
    // The opening entries, the two errors, then only the engine's own end (its object is still
    // destroyed in the normal order). With no engine folder the dialogs' module cannot be
    // opened for the first box either: a fail entry says so, and the boxes are SDL's.
    ASSERT_EQ(run.entries.size(), 9u);
    EXPECT_EQ(run.entries[3].second, "Orbel Engine version May 2014 v2");
    EXPECT_EQ(run.entries[4], (std::pair<std::string, std::string>{"error", "engine フォルダがありません。"}));
    EXPECT_EQ(run.entries[5].first, "fail");
    EXPECT_EQ(run.entries[5].second.rfind("ダイアログのモジュールを読み込めません: ", 0), 0u) << run.entries[5].second;
    EXPECT_NE(run.entries[5].second.find("orbel-gtk.so"), std::string::npos) << run.entries[5].second;
    EXPECT_EQ(run.entries[6],
              (std::pair<std::string, std::string>{"error",
                                                   "エンジンの初期化に失敗したため、アプリケーションを終了します。"}));
    EXPECT_EQ(run.entries[7].second, "エンジンを終了しました。");
    const auto first = run.standardError.find("[Orbel エラー] engine フォルダがありません。");
    const auto second = run.standardError.find(
        "[Orbel 初期化エラー] エンジンの初期化に失敗しました。詳細は生成されたログファイルを確認してください。");
    ASSERT_NE(first, std::string::npos) << run.standardError;
    ASSERT_NE(second, std::string::npos) << run.standardError;
    EXPECT_LT(first, second);
    EXPECT_EQ(run.log.find("ウィンドウクラスを登録しました。"), std::string::npos) << "no window is created";
}

TEST(Startup, VersionFileProblemsStopStartUp) {
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"missing", false, "", "Orbel Version Validation ファイルがありません。"},
        {"reversed", true, std::string("\x01\x33\x51\xD5", 4), "engine フォルダのバージョンが異なります。"},
        {"empty", true, "", "engine フォルダのバージョンが異なります。"},
    };
    for (const Case& c : cases) {
        AppFolder folder(std::string("version_") + c.name);
        if (c.present) {
            folder.write("engine/OrbelVersion", c.bytes);
        } else {
            folder.remove("engine/OrbelVersion");
        }
        const AppRun run = RunApp(folder, {}, [](int pid) { DismissBoxes(pid, "^Orbel"); });
        ASSERT_FALSE(run.timedOut) << c.name;
        EXPECT_EQ(run.exitCode, 255) << c.name;
        const int error = FindEntry(run, c.error);
        ASSERT_GE(error, 0) << c.name;
        EXPECT_EQ(run.entries[static_cast<std::size_t>(error)].first, "error");
        if (!c.present) {
            // The reader's own failure comes first.
            EXPECT_EQ(run.entries[static_cast<std::size_t>(error - 1)].first, "fail");
            EXPECT_NE(run.entries[static_cast<std::size_t>(error - 1)].second.find("engine/OrbelVersion"),
                      std::string::npos);
        }
        EXPECT_EQ(run.entries[static_cast<std::size_t>(error + 1)].second,
                  "エンジンの初期化に失敗したため、アプリケーションを終了します。");
        EXPECT_NE(run.standardError.find(std::string("[Orbel エラー] ") + c.error), std::string::npos);
    }
}

// The modules loaded on first use are looked at when the engine starts: one that is missing
// from the engine folder beside the program, or is a file of another build, stops start-up
// with a message as the other engine-folder problems do. The program runs as a copy in the
// folder, so that the folder's modules are the ones beside it.
TEST(Startup, EngineModulesMissingOrOfAnotherBuildStopStartUp) {
    const std::filesystem::path built = std::filesystem::path(ORB_BIN_DIR) / "engine";
    auto anotherBuild = [&](const char* file) {
        std::ifstream in(built / file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The stamp's build identity changed, as another build's would be.
        using orb::platform::EngineModuleStamp;
        const std::string mark = orb::platform::EngineModuleMark;
        const std::size_t at = bytes.find(mark + std::string(sizeof(EngineModuleStamp::mark) - mark.size(), '\0') + file);
        EXPECT_NE(at, std::string::npos) << file;
        if (at != std::string::npos) {
            char& first = bytes[at + offsetof(EngineModuleStamp, build)];
            first = first == 'a' ? 'b' : 'a';
        }
        return bytes;
    };
    struct Case {
        const char* name;
        const char* file;
        bool present;
        std::string bytes;
        const char* error;
        const char* reason; // in the fail entry before the error
    };
    const char* other = "はこのプログラムと同じビルドのものではありません。";
    const Case cases[] = {
        {"gtk_missing", "orbel-gtk.so", false, "", "engine フォルダに orbel-gtk.so がありません。", "No such file"},
        {"opencv_missing", "orbel-opencv.so", false, "", "engine フォルダに orbel-opencv.so がありません。",
         "No such file"},
        {"opencv_other_build", "orbel-opencv.so", true, anotherBuild("orbel-opencv.so"), other,
         "does not belong to this build"},
        {"gtk_other_build", "orbel-gtk.so", true, anotherBuild("orbel-gtk.so"), other,
         "does not belong to this build"},
        {"opencv_no_module", "orbel-opencv.so", true, "not a module", other, "is not an engine module"},
        {"tiff_missing", "orbel-tiff.so", false, "", "engine フォルダに orbel-tiff.so がありません。", "No such file"},
        {"tiff_other_build", "orbel-tiff.so", true, anotherBuild("orbel-tiff.so"), other,
         "does not belong to this build"},
    };
    for (const Case& c : cases) {
        AppFolder folder(std::string("module_") + c.name);
        std::filesystem::copy_file(RUNTIME_TEST_APP,
                                   folder.path() / std::filesystem::path(RUNTIME_TEST_APP).filename());
        if (c.present) {
            folder.write(std::string("engine/") + c.file, c.bytes);
        } else {
            folder.remove(std::string("engine/") + c.file);
        }
        // A start that went on would end by itself after a few frames.
        const AppRun run =
            RunApp(folder, {{"RUNTIME_TEST_APP_FRAMES", "5"}}, [](int pid) { DismissBoxes(pid, "^Orbel"); });
        ASSERT_FALSE(run.timedOut) << c.name;
        EXPECT_EQ(run.exitCode, 255) << c.name;
        int error = -1;
        for (int i = 0; i < static_cast<int>(run.entries.size()); ++i) {
            const auto& [level, text] = run.entries[static_cast<std::size_t>(i)];
            if (level == "error" && text.find(c.error) != std::string::npos && text.find(c.file) != std::string::npos) {
                error = i;
                break;
            }
        }
        ASSERT_GT(error, 0) << c.name << "\n" << run.log;
        const std::string& message = run.entries[static_cast<std::size_t>(error)].second;
        EXPECT_NE(message.find("プログラムと同じビルドの engine フォルダを置いてください。"), std::string::npos) << message;
        // The file and the reason come first.
        const auto& before = run.entries[static_cast<std::size_t>(error - 1)];
        EXPECT_EQ(before.first, "fail") << c.name;
        EXPECT_NE(before.second.find((folder.path() / "engine" / c.file).string()), std::string::npos) << before.second;
        EXPECT_NE(before.second.find(c.reason), std::string::npos) << before.second;
        // Without the dialogs' module the box itself falls back to SDL's, after a fail entry.
        EXPECT_GT(FindEntry(run, "エンジンの初期化に失敗したため、アプリケーションを終了します。", error + 1), error)
            << c.name;
        EXPECT_NE(run.standardError.find("[Orbel エラー] " + message), std::string::npos) << run.standardError;
        EXPECT_EQ(run.log.find("ウィンドウクラスを登録しました。"), std::string::npos) << "no window is created";
    }
}

// Whether the application window is visible while Main holds before its first frame step: the
// program says when it has reached that point, and waits there until the test lets it go on.
bool WindowVisibleBeforeFirstFrame(AppFolder& folder, bool expectVisible) {
    const std::filesystem::path go = folder.path() / "go";
    const std::filesystem::path held = folder.path() / "go.held";
    bool visible = false;
    bool reached = false;
    const AppRun run =
        RunApp(folder, {{"RUNTIME_TEST_APP_FRAMES", "2"}, {"RUNTIME_TEST_APP_HOLD", go.string()}}, [&](int pid) {
            for (int i = 0; i < 6000 && !reached && ::kill(pid, 0) == 0; ++i) {
                reached = std::filesystem::exists(held);
                if (!reached) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            // The window, when it is to show, may still be on its way to the display; one that
            // must stay hidden cannot show while the program holds.
            visible = !WaitForWindow("^Orbel App$", expectVisible ? 30000 : 100).empty();
            std::ofstream(go).put('1');
        });
    EXPECT_TRUE(reached) << "the program did not reach its first frame step";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.log.find("スプラッシュ"), std::string::npos) << "nothing is logged about the splash";
    return visible;
}

TEST(Startup, WithoutAnyDisplayTheWindowStartFailsAtOnce) {
    AppFolder folder("nodisplay");
    folder.writeConfig("bDisplaySplash = true");
    // No X display, no Wayland display, no driver named: nothing to show a window on.
    const auto started = std::chrono::steady_clock::now();
    const AppRun run =
        RunApp(folder, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, {}, 60);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    ASSERT_FALSE(run.timedOut) << "the program ran on without a display";
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_NE(run.standardError.find("[Orbel 初期化エラー] エンジンの初期化に失敗しました。"), std::string::npos)
        << run.standardError;
    EXPECT_GE(FindEntry(run, "ウィンドウの初期化でエラーが発生しました。"), 0);
    EXPECT_EQ(run.log.find("ウィンドウクラスを登録しました。"), std::string::npos);
    // Not a limit on speed: a start that waited for a display that never comes would be cut by
    // the run's time limit instead.
    RecordProperty("seconds", static_cast<int>(seconds));
}

TEST(Startup, WithoutSplashPictureTheWindowShowsDuringStartUp) {
    AppFolder withSplash("splash");
    withSplash.writeConfig("bDisplaySplash = true");
    EXPECT_FALSE(WindowVisibleBeforeFirstFrame(withSplash, false)) << "the first frame step shows the window";

    AppFolder noPicture("nosplash");
    noPicture.writeConfig("bDisplaySplash = true");
    noPicture.remove("engine/splash.png");
    EXPECT_TRUE(WindowVisibleBeforeFirstFrame(noPicture, true));

    AppFolder splashOff("splashoff");
    splashOff.writeConfig("bDisplaySplash = false");
    EXPECT_FALSE(WindowVisibleBeforeFirstFrame(splashOff, false));
}

TEST(Startup, EscapeEndsWithItsExitEvent) {
    AppFolder folder("escape");
    folder.writeConfig("bDisplaySplash = false");
    const AppRun run = RunApp(folder, {}, [](int) {
        const std::string id = WaitForWindow("^Orbel App$");
        EXPECT_TRUE(SyncApp(id)) << "the frame loop runs";
        Shell("xdotool windowfocus --sync " + id + " key a key Escape");
    });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_GE(FindEntry(run, "System::Update() : ExitEvent EscapeKey"), 0);
    EXPECT_EQ(FindEntry(run, "System::Update() : ExitEvent AnyKey"), -1);
}

TEST(Startup, CloseRequestEndsWithTheCloseButtonEvent) {
    AppFolder folder("close");
    folder.writeConfig("bDisplaySplash = false");
    const AppRun run = RunApp(folder, {}, [](int pid) {
        EXPECT_TRUE(SyncApp(WaitForWindow("^Orbel App$"))) << "the frame loop runs";
        ::kill(pid, SIGTERM); // the desktop's request to quit
    });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_GE(FindEntry(run, "System::Update() : ExitEvent CloseButton"), 0);
    EXPECT_GE(FindEntry(run, "エンジンを終了しました。"), 0);
}

// The libraries that only some pictures, dialogs or drawing operations need are in modules
// opened on first use: a start that shows its window has none of them mapped.
TEST(Startup, LibrariesOfModulesOpenedOnFirstUseAreNotLoadedAtStart) {
    AppFolder folder("first_use");
    folder.writeConfig("bDisplaySplash = false");
    std::string maps;
    const AppRun run = RunApp(folder, {}, [&](int pid) {
        EXPECT_TRUE(SyncApp(WaitForWindow("^Orbel App$"))) << "the frame loop runs";
        std::ifstream file("/proc/" + std::to_string(pid) + "/maps");
        maps.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        ::kill(pid, SIGTERM);
    });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_NE(maps.find("libSDL2"), std::string::npos) << "the program's own libraries are listed";
    for (const char* library : {"libtiff.so", "libLerc.so", "libjbig.so", "libdeflate.so", "orbel-tiff.so",
                                "libopencv_core.so", "libgtk-3.so"}) {
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded at start";
    }
}

} // namespace
} // namespace appruns
