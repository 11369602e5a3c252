// What Tessel opens: the open dialog's filters, and the pictures it takes or refuses.

#include "OpenFlow.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "Orbel/Text.hpp"
#include "filesystem/TempFolder.hpp"

namespace {

using orb::Color;
using orb::Image;

// Filters are compared by position, so their order is part of what is checked as well as their
// content.
TEST(OpenFlow, AllPicturesFirstThenOneFilterPerReadableFormat) {
    const auto filters = tessel::OpenFilters();
    const std::wstring descriptions[] = {
        L"すべての画像", L"PNG (*.png)",      L"BMP (*.bmp)",         L"JPEG (*.jpg;*.jpeg)",
        L"GIF (*.gif)",  L"TGA (*.tga)",      L"DDS (*.dds)",         L"WebP (*.webp)",
        L"JPEG2000 (*.jp2)", L"TIFF (*.tif;*.tiff)", L"PPM (*.ppm)",
    };
    // Stops the test here on a mismatch, because the loop below would otherwise index past the end
    // of descriptions.
    ASSERT_EQ(filters.size(), std::size(descriptions));
    for (std::size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(filters[i].description, descriptions[i]) << i;
    }
    // The combined pattern has its own order, with BMP ahead of PNG, and lists both spellings of
    // JPEG and TIFF, so twelve extensions stand for ten formats.
    EXPECT_EQ(filters[0].pattern, L"*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tga;*.dds;*.webp;*.jp2;*.tif;*.tiff;*.ppm");
}

TEST(OpenFlow, PicturesUpTo1024OnASideOpenLargerOnesAndNonPicturesAreRefused) {
    orbtest::TempFolder folder;
    struct Case {
        const char* name;
        std::uint32_t width, height; // 0: the file holds text, not a picture
        const wchar_t* reason; // empty: opened
    };
    // The limit holds for each side by itself: 1024 × 1024 opens, while 1 × 1025 is refused for
    // one row too many although it has few pixels.
    const Case cases[] = {
        {"one.png", 1, 1, L""},
        {"largest.bmp", 1024, 1024, L""},
        {"wide.png", 2000, 10, L"2000 × 10 ピクセル"},
        {"tall.tga", 1, 1025, L"1 × 1025 ピクセル"},
        {"notes.png", 0, 0, L"画像として読み込めません"},
    };
    for (const Case& c : cases) {
        const std::string path = (folder.path() / c.name).string();
        Image picture;
        if (c.width == 0) {
            std::ofstream(path) << "not a picture\n";
        } else {
            picture = Image(c.width, c.height, Color(10, 20, 30, 255));
            // Rows are indexed first. The odd pixel in the last corner makes a flipped or cut-off
            // picture compare unequal, which a plain colour would hide.
            picture[c.height - 1][c.width - 1] = Color(200, 100, 0, 255);
            ASSERT_TRUE(picture.save(orb::NarrowToWide(path))) << c.name;
        }
        // Oversized pictures were saved without error above, so their refusal comes from reading
        // and not from a broken file.
        const tessel::OpenedPicture opened = tessel::ReadPicture(orb::NarrowToWide(path));
        if (*c.reason == L'\0') {
            EXPECT_EQ(opened.image, picture) << c.name;
            EXPECT_TRUE(opened.refusal.empty()) << c.name;
        } else {
            // A refusal leaves the image empty and names both the file and the reason; searching
            // for the parts leaves the wording around them free.
            EXPECT_TRUE(opened.image.isEmpty()) << c.name;
            EXPECT_NE(opened.refusal.find(orb::NarrowToWide(c.name)), std::wstring::npos) << c.name;
            EXPECT_NE(opened.refusal.find(c.reason), std::wstring::npos) << c.name;
        }
    }
}

} // namespace
