// The custom colours the colour dialog keeps for the rest of the run.

#include <gtest/gtest.h>

#include "Platform/Gtk/ColorPalette.hpp"

namespace orb::platform {
namespace {

std::array<std::uint32_t, 16> White() {
    std::array<std::uint32_t, 16> colors;
    colors.fill(0x00FFFFFF);
    return colors;
}

TEST(CustomColors, UserMadeColoursJoinAtTheFrontAndTheOldestMakesRoom) {
    auto custom = White();
    KeepCustomColor(custom, 0x00123456);
    KeepCustomColor(custom, 0x00ABCDEF);
    EXPECT_EQ(custom[0], 0x00ABCDEFu);
    EXPECT_EQ(custom[1], 0x00123456u);
    EXPECT_EQ(custom[2], 0x00FFFFFFu);

    for (std::uint32_t c = 1; c <= 16; ++c) {
        KeepCustomColor(custom, 0x00010100 + c);
    }
    EXPECT_EQ(custom[0], 0x00010110u);
    EXPECT_EQ(custom[15], 0x00010101u); // 0x00ABCDEF and 0x00123456 have made room
}

TEST(CustomColors, BasicColoursAndRepeatsLeaveThemAlone) {
    auto custom = White();
    KeepCustomColor(custom, 0x000000FF); // pure red is a basic colour
    KeepCustomColor(custom, 0x00FFFFFF); // white too
    EXPECT_EQ(custom, White());
    KeepCustomColor(custom, 0x00123456);
    KeepCustomColor(custom, 0x00123456);
    EXPECT_EQ(custom[0], 0x00123456u);
    EXPECT_EQ(custom[1], 0x00FFFFFFu);
}

} // namespace
} // namespace orb::platform
