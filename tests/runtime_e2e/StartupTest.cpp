#include "AppRunner.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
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
    // destroyed in the normal order).
    ASSERT_EQ(run.entries.size(), 8u);
    EXPECT_EQ(run.entries[3].second, "Orbel Engine version May 2014 v2");
    EXPECT_EQ(run.entries[4], (std::pair<std::string, std::string>{"error", "engine フォルダがありません。"}));
    EXPECT_EQ(run.entries[5],
              (std::pair<std::string, std::string>{"error",
                                                   "エンジンの初期化に失敗したため、アプリケーションを終了します。"}));
    EXPECT_EQ(run.entries[6].second, "エンジンを終了しました。");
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

} // namespace
} // namespace appruns
