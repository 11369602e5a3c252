// The custom colours the colour dialog keeps for the rest of the run.

#include <gtest/gtest.h>

#include "Platform/Gtk/ColorPalette.hpp"

namespace orb::platform {
namespace {

// A colour written as 0x00BBGGRR.
Color Bgr(std::uint32_t value) {
    return Color{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                 static_cast<std::uint8_t>(value >> 16), 255};
}

CustomColors White() {
    CustomColors colors;
    colors.fill(Bgr(0x00FFFFFF));
    return colors;
}

TEST(CustomColors, UserMadeColoursJoinAtTheFrontAndTheOldestMakesRoom) {
    auto custom = White();
    KeepCustomColor(custom, Bgr(0x00123456));
    KeepCustomColor(custom, Bgr(0x00ABCDEF));
    EXPECT_EQ(custom[0], Bgr(0x00ABCDEF));
    EXPECT_EQ(custom[1], Bgr(0x00123456));
    EXPECT_EQ(custom[2], Bgr(0x00FFFFFF));

    for (std::uint32_t c = 1; c <= 16; ++c) {
        KeepCustomColor(custom, Bgr(0x00010100 + c));
    }
    EXPECT_EQ(custom[0], Bgr(0x00010110));
    EXPECT_EQ(custom[15], Bgr(0x00010101)); // 0x00ABCDEF and 0x00123456 have made room
}

TEST(CustomColors, BasicColoursAndRepeatsLeaveThemAlone) {
    auto custom = White();
    KeepCustomColor(custom, Bgr(0x000000FF)); // pure red is a basic colour
    KeepCustomColor(custom, Bgr(0x00FFFFFF)); // white too
    EXPECT_EQ(custom, White());
    KeepCustomColor(custom, Bgr(0x00123456));
    KeepCustomColor(custom, Bgr(0x00123456));
    EXPECT_EQ(custom[0], Bgr(0x00123456));
    EXPECT_EQ(custom[1], Bgr(0x00FFFFFF));
}

} // namespace
} // namespace orb::platform
