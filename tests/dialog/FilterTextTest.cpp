// The filter text handed to the file dialogs.

#include <gtest/gtest.h>

#include "Dialog/FilterText.hpp"

namespace orb {
namespace {

TEST(FilterText, PairsFollowedByLineFeedsAndOneMore) {
    const std::vector<FileFilter> filters{{L"PNG (*.png)", L"*.png"}, {L"BMP (*.bmp)", L"*.bmp"}};
    EXPECT_EQ(MakeFilterText(filters), L"PNG (*.png)\n*.png\nBMP (*.bmp)\n*.bmp\n\n");
    const std::vector<platform::FileTypeFilter> dialogFilters{{"PNG (*.png)", {"*.png"}}, {"BMP (*.bmp)", {"*.bmp"}}};
    // Parsing the built text gives back the same pairs.
    EXPECT_EQ(ToDialogFilters(MakeFilterText(filters)), dialogFilters);
}

TEST(FilterText, JapaneseDescriptionsAndEmptyList) {
    EXPECT_EQ(MakeFilterText({{L"すべての画像ファイル", L"*.bmp;*.png"}}), L"すべての画像ファイル\n*.bmp;*.png\n\n");
    // With no pairs there is just the closing line feed.
    EXPECT_EQ(MakeFilterText({}), L"\n");
}

// Each part gets its own line feed, so an empty part becomes the blank line that ends a filter
// list.
std::wstring Lines(std::initializer_list<const wchar_t*> parts) {
    std::wstring text;
    for (const wchar_t* p : parts) {
        text += p;
        text += L'\n';
    }
    return text;
}

// The pair after the blank line is dropped, leaving two of three, and the space after the
// semicolon in *.jpg; *.jpeg does not end up in the second pattern.
TEST(FilterText, ParsesPairsUntilTheEmptyString) {
    const auto filters = ToDialogFilters(
        Lines({L"PNG (*.png)", L"*.png", L"JPEG (*.jpg;*.jpeg)", L"*.jpg; *.jpeg", L"", L"Ignored", L"*.x"}));
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "PNG (*.png)");
    EXPECT_EQ(filters[0].patterns, std::vector<std::string>{"*.png"});
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.jpg", "*.jpeg"}));
}

TEST(FilterText, EmptyOrUnpairedTextGivesNoFilter) {
    EXPECT_TRUE(ToDialogFilters(std::wstring(1, L'\n')).empty());
    EXPECT_TRUE(ToDialogFilters(L"").empty());
    // A description whose pattern line is missing is not a pair, so it is left out.
    EXPECT_TRUE(ToDialogFilters(Lines({L"lonely description"})).empty());
}

} // namespace
} // namespace orb
