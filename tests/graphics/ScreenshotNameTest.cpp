// A screenshot asked for without a path, through the engine object's graphics subsystem: the
// file appears at the next presentation under "Screenshot/" in the current directory, named by
// the local time of the request. The expected name is built here from the clock read just
// before and just after the request; the file's name must lie between the two.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Orbel/Screenshot.hpp"
#include "graphics/FakePlatform.hpp"
#include "runtime/LocalClockText.hpp"
#include "runtime/TestEngine.hpp"

namespace orb {
namespace {

using Clock = std::chrono::system_clock;

using test::LocalStamp;

// Sets the time zone for the test's lifetime and restores the one before.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (m_old) {
            ::setenv("TZ", m_old->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

class ScreenshotName : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::current_path(ORB_SOURCE_DIR); // shader lists and the circle texture
        auto graphics = std::make_unique<CD3D11Graphics>();
        auto shaders = std::make_unique<CShaderD3D11>();
        auto textures = std::make_unique<CD3D11Texture>();
        auto sprite = std::make_unique<CD3D11Sprite>();
        graphicsSlot = graphics.get();
        InstallGraphicsSubsystems(graphics.get(), shaders.get(), textures.get(), sprite.get());
        OrbelEngineAccess::graphics(engine) = std::move(graphics);
        OrbelEngineAccess::shader(engine) = std::move(shaders);
        OrbelEngineAccess::texture(engine) = std::move(textures);
        OrbelEngineAccess::sprite(engine) = std::move(sprite);
        ASSERT_TRUE(graphicsSlot->initOn(std::make_unique<test::FakePlatform>(gpu, swapLog), L"", 4, 3, true));
        gpu.readBackPixel = std::array<std::uint8_t, 4>{10, 20, 30, 255};

        folder = std::filesystem::temp_directory_path() /
            ("orb_screenshot_name_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(ORB_SOURCE_DIR);
        std::filesystem::remove_all(folder);
        InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
    }

    // The files in the current directory's "Screenshot" folder.
    std::vector<std::filesystem::path> screenshots() const {
        std::vector<std::filesystem::path> files;
        const std::filesystem::path dir = folder / "Screenshot";
        if (std::filesystem::is_directory(dir)) {
            for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    test::FakeGpu gpu;
    test::FakeSwapChainLog swapLog;
    OrbelEngine engine;
    CD3D11Graphics* graphicsSlot = nullptr;
    std::filesystem::path folder;
};

TEST_F(ScreenshotName, AutomaticNameIsTheLocalTimeOfTheRequest) {
    // Zones east and west of UTC and UTC itself: a name in the wrong zone falls outside.
    for (const char* zone : {"JST-9", "UTC0", "NST3:30"}) {
        SCOPED_TRACE(zone);
        TimeZone tz(zone);
        const Clock::time_point before = Clock::now();
        Graphics::SaveScreenshot();
        const Clock::time_point after = Clock::now();
        EXPECT_TRUE(screenshots().empty()) << "nothing is saved before the next presentation";
        ASSERT_TRUE(graphicsSlot->present());

        const std::vector<std::filesystem::path> files = screenshots();
        ASSERT_EQ(files.size(), 1u);
        const std::filesystem::path file = files[0];
        EXPECT_EQ(file.parent_path(), std::filesystem::current_path() / "Screenshot");
        EXPECT_EQ(file.extension(), ".png");
        const std::string stem = file.stem().string();
        ASSERT_EQ(stem.size(), std::string("yyyyMMdd-HHmmss-SSS").size()) << stem;
        EXPECT_LE(LocalStamp(before), stem);
        EXPECT_GE(LocalStamp(after), stem);

        std::ifstream in(file, std::ios::binary);
        char magic[8] = {};
        in.read(magic, sizeof magic);
        EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "saved as PNG";
        std::filesystem::remove_all(folder / "Screenshot");
    }
}

TEST_F(ScreenshotName, AGivenPathIsUsedAsItIs) {
    const std::filesystem::path shot = folder / "given.bmp";
    Graphics::SaveScreenshot(shot.wstring());
    ASSERT_TRUE(graphicsSlot->present());
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(screenshots().empty());
}

} // namespace
} // namespace orb
