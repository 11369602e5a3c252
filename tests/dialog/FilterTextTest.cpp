// The filter text handed to the file dialogs.

#include <gtest/gtest.h>

#include "Dialog/FilterText.hpp"

namespace orb {
namespace {

TEST(FilterText, PairsFollowedByLineFeedsAndOneMore) {
    const std::vector<FileFilter> filters{{L"PNG (*.png)", L"*.png"}, {L"BMP (*.bmp)", L"*.bmp"}};
    EXPECT_EQ(MakeFilterText(filters), L"PNG (*.png)\n*.png\nBMP (*.bmp)\n*.bmp\n\n");
    const wchar_t platform[] = {L'P', L'N', L'G', L' ', L'(', L'*', L'.', L'p', L'n', L'g', L')', 0,    L'*',
                                L'.', L'p', L'n', L'g', 0,    L'B', L'M', L'P', L' ', L'(', L'*', L'.', L'b',
                                L'm', L'p', L')', 0,    L'*', L'.', L'b', L'm', L'p', 0,    0};
    EXPECT_EQ(ToPlatformFilter(MakeFilterText(filters)), std::wstring(platform, std::size(platform)));
}

TEST(FilterText, JapaneseDescriptionsAndEmptyList) {
    EXPECT_EQ(MakeFilterText({{L"すべての画像ファイル", L"*.bmp;*.png"}}), L"すべての画像ファイル\n*.bmp;*.png\n\n");
    EXPECT_EQ(MakeFilterText({}), L"\n");
}

} // namespace
} // namespace orb
