/*
 * Checks the line of text made from the facts about the picture and the tool. The pixel and its
 * colour are left out when there is no pixel, and a star marks a changed file.
 */
#include "StatusLine.hpp"

#include <gtest/gtest.h>

namespace {

TEST(StatusText, ThePixelItsColourTheSizeZoomPenToolAndFile) {
    struct Case {
        tessel::StatusFacts facts;
        std::wstring text;
    };
    tessel::StatusFacts over;
    over.pixel = orb::Point{12, 3};
    // The colour is written as two hexadecimal digits each for red, green, blue and alpha: 255,
    // 128, 0, 64 gives #FF800040.
    over.colour = orb::Color(255, 128, 0, 64);
    over.width = 300;
    over.height = 200;
    over.zoom = 2.5;
    over.penSize = 7;
    over.tool = tessel::Tool::Eraser;
    over.fileName = L"絵.png";
    over.changed = true;
    // Only the size is set, so the expected text also fixes the defaults: zoom 1, pen width 1, the
    // pen tool and no file.
    tessel::StatusFacts fresh;
    fresh.width = 128;
    fresh.height = 128;
    tessel::StatusFacts fill = fresh;
    fill.tool = tessel::Tool::Fill;
    fill.zoom = 20.0;
    fill.pixel = orb::Point{0, 127};
    fill.colour = orb::Color(0, 0, 0, 0);
    fill.fileName = L"a.bmp";
    const Case cases[] = {
        {over, L"(12, 3) #FF800040  300 × 200  倍率 2.5  太さ 7  消しゴム  *絵.png"},
        {fresh, L"128 × 128  倍率 1  太さ 1  ペン  新しい画像"},
        {fill, L"(0, 127) #00000000  128 × 128  倍率 20  太さ 1  塗りつぶし  a.bmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tessel::StatusText(c.facts), c.text);
    }
}

} // namespace
