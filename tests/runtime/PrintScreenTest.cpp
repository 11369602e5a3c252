// Print Screen through the engine object's own wiring: the input snapshot sees the key go down
// and, when the configuration allows it, asks the graphics subsystem for a screenshot under an
// automatic name in the current directory. The name is compared with the local clock read
// just before and just after the snapshot.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "Core/Config/IOrbelConfig.hpp"
#include "Runtime/OrbelEngine.hpp"
#include "Input/IOrbelInput.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Text.hpp"
#include "Platform/WindowSystem.hpp"
#include "Runtime/SubsystemLinks.hpp"
#include "runtime/EngineSlots.hpp"
#include "runtime/LocalClockText.hpp"
#include "runtime/RecordingSubsystems.hpp"

namespace orb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;
constexpr std::uint8_t kPrintScreen = 0x2C;

// A configuration read from a file the test writes.
class FileConfig final : public IOrbelConfig {
public:
    explicit FileConfig(const fs::path& file) : m_file(file) {}
    bool init() override { return m_reader.open(m_file.wstring()); }
    INIReader& reader() override { return m_reader; }

private:
    fs::path m_file;
    INIReader m_reader;
};

class PrintScreen : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
            ("orb_print_screen_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
        platform::SetKeyState(kPrintScreen, false);
    }
    void TearDown() override {
        platform::SetKeyState(kPrintScreen, false);
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    // Puts the doubles in place with the given configuration text and wires the engine again.
    void start(OrbelEngine& engine, const std::string& configText) {
        std::ofstream(folder / "config.ini", std::ios::binary) << configText;
        auto config = std::make_unique<FileConfig>(folder / "config.ini");
        ASSERT_TRUE(config->init());
        OrbelEngineAccess::config(engine) = std::move(config);
        auto window = std::make_unique<test::RecordingWindow>(trace);
        window->state.focused = true;
        OrbelEngineAccess::window(engine) = std::move(window);
        auto graphics = std::make_unique<test::RecordingGraphics>(trace);
        requests = &graphics->screenshots;
        OrbelEngineAccess::graphics(engine) = std::move(graphics);
        ConnectSubsystems();
        OrbelEngine::GetInput()->init(nullptr);
    }

    fs::path folder;
    fs::path previous;
    test::Trace trace;
    std::vector<std::optional<std::wstring>>* requests = nullptr;
};

TEST_F(PrintScreen, KeyDownAsksForOneScreenshotNamedByTheLocalTime) {
    OrbelEngine engine;
    start(engine, "[Window]\nbSaveScreenshot = true\n");
    if (HasFatalFailure()) {
        return;
    }
    IOrbelInput* input = OrbelEngine::GetInput();
    input->update();
    EXPECT_TRUE(requests->empty());

    platform::SetKeyState(kPrintScreen, true);
    const Clock::time_point before = Clock::now();
    input->update();
    const Clock::time_point after = Clock::now();
    input->update(); // still held: not clicked again
    platform::SetKeyState(kPrintScreen, false);
    input->update();

    ASSERT_EQ(requests->size(), 1u);
    ASSERT_TRUE(requests->front().has_value());
    const std::string path = WideToNarrow(*requests->front());
    const std::string prefix = fs::current_path().string() + "/Screenshot/";
    ASSERT_EQ(path.rfind(prefix, 0), 0u) << path;
    const std::string name = path.substr(prefix.size());
    ASSERT_EQ(name.size(), std::string("yyyyMMdd-HHmmss-SSS.png").size()) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
    const std::string stem = name.substr(0, name.size() - 4);
    EXPECT_LE(test::LocalStamp(before), stem);
    EXPECT_GE(test::LocalStamp(after), stem);
}

TEST_F(PrintScreen, WithoutTheSettingTheKeyTakesNoScreenshot) {
    for (const char* configText : {"[Window]\nbSaveScreenshot = false\n", "[Window]\n"}) {
        SCOPED_TRACE(configText);
        OrbelEngine engine;
        start(engine, configText);
        if (HasFatalFailure()) {
            return;
        }
        IOrbelInput* input = OrbelEngine::GetInput();
        input->update();
        platform::SetKeyState(kPrintScreen, true);
        input->update();
        platform::SetKeyState(kPrintScreen, false);
        EXPECT_TRUE(requests->empty());
    }
}

} // namespace
} // namespace orb
