/*
 * Checks that entries made through the engine's public logging functions, its configuration and
 * its file classes end up in the logger the engine object owns. Each test opens the log with
 * initFor, causes entries, and then compares the page body that finishBody cuts out, or the
 * captured standard error. The log is created in the current directory, which the fixture points
 * at a temporary folder.
 */
#include <gtest/gtest.h>

#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Core/Config/CConfig.hpp"
#include "Core/Log/CLogger.hpp"
#include "filesystem/TempFolder.hpp"
#include "log/MiniEngine.hpp"

using orbtest::CurrentDirectory;
using orbtest::ReadBytes;
using orbtest::TempFolder;
using orbtest::WriteBytes;

namespace {

// The order of the fields matters: cwd is built from folder, and since members are destroyed in
// reverse, the engine and the logger it owns go before the directory and the folder they write to.
class EngineLog : public ::testing::Test {
protected:
    EngineLog() : cwd(folder.path()) {
        auto owned = std::make_unique<orb::CLogger>();
        // The plain pointer is taken before ownership moves to the engine. It is good only until
        // finishBody hands the engine a null logger.
        logger = owned.get();
        orb::OrbelEngineAccess::SetLogger(engine, std::move(owned));
    }

    // Ends the engine object (the logger writes its footer) and returns the log's body.
    std::string finishBody() {
        orb::OrbelEngineAccess::SetConfig(engine, nullptr);
        orb::OrbelEngineAccess::SetLogger(engine, nullptr);
        const std::string text = ReadBytes(folder / "Editor_log.html");
        const std::string headingEnd = "<h2>Editor Log</h2>\n";
        const std::size_t start = text.find(headingEnd);
        const std::size_t end = text.find("\n<br>\n<p class=\"credit0\">");
        // A page without the heading or the footer comes back whole behind a marker, so the
        // comparison fails and shows what was written.
        if (start == std::string::npos || end == std::string::npos)
            return "<malformed>" + text;
        // The cut starts after the heading's line break and stops before the blank line that leads
        // the footer, so the last entry keeps its own line break.
        return text.substr(start + headingEnd.size(), end - start - headingEnd.size());
    }

    TempFolder folder;
    CurrentDirectory cwd;
    orb::OrbelEngine engine;
    orb::CLogger* logger = nullptr;
};

TEST_F(EngineLog, PublicFunctionsReachTheLogger) {
    ::testing::internal::CaptureStderr();
    // Neither this entry nor the raw one after it may show up in the page or on standard error.
    orb::Log(orb::LogLevel::Info, L"before init is dropped");
    orb::LogRaw(L"raw before init is dropped");
    // Folder and extension are dropped from the name, which makes the file Editor_log.html, the
    // one finishBody reads.
    logger->initFor(L"/bin/Editor.exe");
    orb::LogRaw(L"<hr width=\"76%\">");
    // Month and day stay unpadded while the time gets two digits each, so 9, 5, 3 reads 09:05:03;
    // the last field, 7, is not printed.
    orb::Log(orb::LogLevel::Info, orb::DateTime{2014, 5, 1, 9, 5, 3, 7});
    // The parts are joined into one entry. Quotes and angle brackets are escaped in the page but
    // reach standard error as they are.
    orb::Log(orb::LogLevel::Fail, L"TextReader \"", std::wstring(L"a<b>.txt"), L"\" のオープンに失敗しました。");
    orb::LogOnce(orb::LogLevel::Warning, 0, L"once");
    // The same number, 0, marks this as a repeat even though the text differs, so it is dropped
    // from both outputs.
    orb::LogOnce(orb::LogLevel::Warning, 0, L"twice");
    orb::Log(orb::LogLevel::Debug, L"debug");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[info]2014/5/1 09:05:03\n[fail]TextReader \"a<b>.txt\" のオープンに失敗しました。\n[warning]once\n");
    EXPECT_EQ(finishBody(),
              "<hr width=\"76%\">\n"
              "<p class=\"info\">2014/5/1 09:05:03</p>\n"
              "<p class=\"fail\">TextReader &quot;a&lt;b&gt;.txt&quot; のオープンに失敗しました。</p>\n"
              "<p class=\"warning\">once</p>\n");
}

// The writer's own failure comes back to the logger while it opens; it is dropped (the log is
// not open yet) and the logger goes on with the debugger output alone.
TEST_F(EngineLog, UncreatableLogFileDoesNotStopTheLogger) {
    // A directory under the log's own name makes opening the file fail.
    std::filesystem::create_directory(folder.path() / "Editor_log.html");
    ::testing::internal::CaptureStderr();
    logger->initFor(L"Editor");
    orb::Log(orb::LogLevel::Fail, L"still here");
    // The file that could not be made is named on standard error, and entries go on there.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[fail]TextWriter \"Editor_log.html\" のオープンに失敗しました。\n[fail]still here\n");
}

TEST_F(EngineLog, ConfigurationEntriesReachTheLog) {
    logger->initFor(L"Editor");
    ::testing::internal::CaptureStderr();
    {
        orb::CConfig config;
        EXPECT_TRUE(config.init()); // writes the default file
    }
    // A key without an equals sign cannot be parsed. It replaces the default file just written, so
    // the second init finds a file but fails to load it.
    WriteBytes(folder / "engine/config.ini", "[Window]\niWidth\n");
    {
        orb::CConfig config;
        EXPECT_FALSE(config.init());
    }
    ::testing::internal::GetCapturedStderr();
    // The reader names the file by its full path, so the expected text has to be built from the
    // temporary folder.
    const std::wstring path = folder / "engine/config.ini";
    EXPECT_EQ(finishBody(),
              "<p class=\"info\">config が見つからなかったので、デフォルトの config を作成しました。</p>\n"
              "<p class=\"fail\">INIReader &quot;" +
                  orb::WideToNarrow(path) +
                  "&quot; のロードに失敗しました。</p>\n"
                  "<p class=\"warning\">config の読み込みに失敗しました。</p>\n");
}

TEST_F(EngineLog, FileSystemEntriesReachTheLog) {
    logger->initFor(L"Editor");
    ::testing::internal::CaptureStderr();
    // An empty name is refused with an entry of its own.
    orb::FileSystem::CreateDirectories(L"");
    orb::BinaryReader reader(L"missing.bin");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(finishBody(),
              "<p class=\"fail\">FileSystem::CreateDirectories(): ディレクトリ名が空文字列です。</p>\n"
              "<p class=\"fail\">BinaryReader &quot;missing.bin&quot; のオープンに失敗しました。</p>\n");
}

} // namespace
