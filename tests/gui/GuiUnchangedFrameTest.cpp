// A panel that does not change lists the same drawing into the 2D batch every frame, so the
// frames after it are neither drawn nor presented; a change of a widget draws the next one. The
// real batch, fonts and GUI over a GPU stand-in that counts presents.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "GUI/CGUI.hpp"
#include "GUI/CScreen.hpp"
#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/Font/CFont.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/GraphicsServices.hpp"
#include "graphics/FakePlatform.hpp"

namespace orb {
namespace {

using test::FakePlatform;

class GuiUnchangedFrames : public ::testing::Test, protected test::FakeGraphicsSet {
protected:
    void SetUp() override {
        // The staged engine folder: the shader lists and the typefaces.
        std::filesystem::current_path(ORB_BIN_DIR);
        InstallGraphicsLinks(GraphicsLinks{});
        log.modes = {{640, 480, 60, 1}};
        InstallGraphicsSubsystems(&graphics, &shaders, &textures, &sprite);
        ASSERT_TRUE(graphics.initOn(std::make_unique<FakePlatform>(gpu, log), L"", 320, 240, true));
        ASSERT_TRUE(fonts.init());
        GUILinks links;
        links.sprites = &sprite;
        links.fonts = &fonts;
        gui.connect(links);
        ASSERT_TRUE(gui.init());
        screen.connect(&sprite, &fonts);
    }
    void TearDown() override {
        InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
        InstallGraphicsLinks({});
    }

    // One frame step: the GUI's input, the program's panel, the GUI and console drawn, render,
    // present and clear. Returns the number of presents.
    int frame(const std::function<void()>& program) {
        const int before = log.presents;
        gui.beginFrame();
        program();
        gui.draw();
        screen.draw(true);
        EXPECT_TRUE(graphics.render());
        EXPECT_TRUE(graphics.present());
        graphics.clear();
        return log.presents - before;
    }
    void panel() {
        gui.beginPanel(L"tools", Point{10, 10});
        gui.button(L"保存", L"");
        gui.checkBox(L"グリッド", grid, L"");
        gui.newLine();
        gui.slider(L"ペン", pen, 1, 100, L"");
        gui.picture(nullptr, Color(200, 30, 30, 255), Vec2{}, true, L"");
        gui.endPanel();
    }

    CFont fonts;
    CGUI gui;
    CScreen screen;
    bool grid = false;
    std::int32_t pen = 10;
};

TEST_F(GuiUnchangedFrames, AnIdlePanelIsNotDrawnAgainAndAChangedWidgetIs) {
    // The glyphs are laid into the font's atlas in the first frames.
    for (int k = 0; k < 3; ++k) {
        frame([&] { panel(); });
    }
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(frame([&] { panel(); }), 0) << "idle frame " << k;
    }
    grid = true;
    EXPECT_EQ(frame([&] { panel(); }), 1) << "the check box shows its mark";
    EXPECT_EQ(frame([&] { panel(); }), 0);
    pen = 50;
    EXPECT_EQ(frame([&] { panel(); }), 1) << "the slider moved";
}

TEST_F(GuiUnchangedFrames, TheSameConsoleLinesEveryFrameAreNotDrawnAgainAndLinesGoneAre) {
    const auto scene = [&] { sprite.drawRect(FloatRect{100, 100, 140, 140}, Color(0, 90, 0, 255)); };
    const auto print = [&] {
        scene();
        screen.addLine(L"fps: 60");
    };
    for (int k = 0; k < 3; ++k) {
        frame(print);
    }
    EXPECT_EQ(frame(print), 0);
    EXPECT_EQ(frame(scene), 1) << "the line is gone";
    EXPECT_EQ(frame(scene), 0);
}

} // namespace
} // namespace orb
