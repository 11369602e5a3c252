/*
 * Checks how CConfig starts up from engine/config.ini under the current directory. Each test gets
 * a fresh temporary folder from the fixture, puts the file into one particular condition (absent,
 * partial, malformed, unreadable or empty) and then calls init(). The outcome is judged by the
 * return value together with the file's bytes, the log text on stderr or the values the reader
 * gives. Where the log matters, capturing has to begin before init() and end right after it.
 */
#include <gtest/gtest.h>

#include "Core/Config/CConfig.hpp"
#include "filesystem/TempFolder.hpp"

using orb::CConfig;
using orbtest::CurrentDirectory;
using orbtest::ReadBytes;
using orbtest::TempFolder;
using orbtest::WriteBytes;

namespace {

// The default file, byte for byte.
const std::string DefaultFile = "\xEF\xBB\xBF"
                                "; Orbel Engine Config\n"
                                "; May 2014 v2\n"
                                "[Window]\n"
                                "iWidth = 640\n"
                                "iHeight = 480\n"
                                "bFullscreen = false\n"
                                "bDisplaySplash = true\n"
                                "bSaveScreenshot = true\n"
                                "\n"
                                "[D3D11]\n"
                                "eDriverType = Hardware\n"
                                "bPreloadShader = false\n"
                                "\n"
                                "[Asset]\n"
                                "bEnableWarning = true\n";

class EngineFolder : public ::testing::Test {
protected:
    // Leaves an engine folder without a config file, the starting point for a first run.
    EngineFolder() : cwd(folder.path()) { std::filesystem::create_directory(folder.path() / "engine"); }
    // Must be declared before cwd: members are built in declaration order and cwd takes its path
    // from this one. Destruction runs the other way, so cwd goes first.
    TempFolder folder;
    CurrentDirectory cwd;
};

TEST_F(EngineFolder, FirstRunWritesTheDefaultFileAndLogsIt) {
    ::testing::internal::CaptureStderr();
    CConfig config;
    EXPECT_TRUE(config.init());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[info]config が見つからなかったので、デフォルトの config を作成しました。\n");
    EXPECT_EQ(ReadBytes(folder / "engine/config.ini"), DefaultFile);

    const orb::INIReader& reader = config.reader();
    EXPECT_TRUE(reader.isOpened());
    EXPECT_EQ(reader.path(), folder / "engine/config.ini");
    // The fallbacks here and below differ from the values in the file, so a key that was not read
    // fails the test: a missing iWidth would give 1, not 640.
    EXPECT_EQ(reader.get(L"Window.iWidth", 1), 640);
    EXPECT_EQ(reader.get(L"Window.iHeight", 1), 480);
    EXPECT_FALSE(reader.get(L"Window.bFullscreen", true));
    EXPECT_TRUE(reader.get(L"Window.bDisplaySplash", false));
    EXPECT_TRUE(reader.get(L"Window.bSaveScreenshot", false));
    EXPECT_EQ(reader.get(L"D3D11.eDriverType", L""), L"Hardware");
    EXPECT_FALSE(reader.get(L"D3D11.bPreloadShader", true));
    EXPECT_TRUE(reader.get(L"Asset.bEnableWarning", false));

    // The second run finds the file and says nothing about it.
    ::testing::internal::CaptureStderr();
    // A new object in the same folder, so only the file on disk carries over from the first run.
    CConfig second;
    EXPECT_TRUE(second.init());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(EngineFolder, MissingEngineFolderIsCreatedWithTheFile) {
    // std::filesystem::remove deletes a directory only when it is empty, which it is here as no
    // config has been written yet.
    std::filesystem::remove(folder.path() / "engine");
    ::testing::internal::CaptureStderr();
    CConfig config;
    EXPECT_TRUE(config.init());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(folder / "engine/config.ini"), DefaultFile);
}

TEST_F(EngineFolder, ExistingFileIsNeverRewritten) {
    // Holds just one key, so the byte comparison also shows that init() does not add the missing
    // ones.
    const std::string own = "[Window]\niWidth = 800\n";
    WriteBytes(folder / "engine/config.ini", own);
    CConfig config;
    EXPECT_TRUE(config.init());
    EXPECT_EQ(ReadBytes(folder / "engine/config.ini"), own);
    // The file's 800 must win over the fallback of 640.
    EXPECT_EQ(config.reader().get(L"Window.iWidth", 640), 800);
    // A key deleted from the file gives the reader's default.
    EXPECT_FALSE(config.reader().get(L"Window.bSaveScreenshot", false));
}

// One malformed line makes the whole load fail: two log entries are expected, the reader's with
// the full path and then the config's, and the reader stays closed.
TEST_F(EngineFolder, LineWithoutEqualsStopsStartUp) {
    WriteBytes(folder / "engine/config.ini", "[Window]\niWidth\n");
    ::testing::internal::CaptureStderr();
    CConfig config;
    EXPECT_FALSE(config.init());
    // The captured text is narrow while the path and literals are wide, so the expected text is
    // converted before comparing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              orb::WideToNarrow(L"[fail]INIReader \"" + (folder / "engine/config.ini") +
                                L"\" のロードに失敗しました。\n[warning]config の読み込みに失敗しました。\n"));
    EXPECT_FALSE(config.reader().isOpened());
}

TEST_F(EngineFolder, UnreadableEntryStopsStartUpWithTheWarningOnly) {
    // A directory under the file's name exists but cannot be read as a file. Unlike the malformed
    // file, it must give no entry from the reader itself.
    std::filesystem::create_directory(folder.path() / "engine/config.ini");
    ::testing::internal::CaptureStderr();
    CConfig config;
    EXPECT_FALSE(config.init());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning]config の読み込みに失敗しました。\n");
}

// An empty file counts as present and valid: init() succeeds and must not fill in the default
// text.
TEST_F(EngineFolder, EmptyFileReadsAsAllDefaults) {
    WriteBytes(folder / "engine/config.ini", "");
    CConfig config;
    EXPECT_TRUE(config.init());
    EXPECT_EQ(ReadBytes(folder / "engine/config.ini"), "");
    EXPECT_EQ(config.reader().get(L"Window.iWidth", 640), 640);
    // getOptional tells a missing key apart from one that happens to equal the fallback, which get
    // cannot do.
    EXPECT_FALSE(config.reader().getOptional(L"Window.iWidth").has_value());
}

} // namespace
