// The file dialogs' filter list: parsing, patterns that ignore letter case, and the extension
// rules of a save dialog with an empty default extension.

#include <gtest/gtest.h>

#include <fnmatch.h>

#include "Platform/Gtk/FilterList.hpp"

namespace orb::platform {
namespace {

std::wstring Zeros(std::initializer_list<const wchar_t*> parts) {
    std::wstring text;
    for (const wchar_t* p : parts) {
        text += p;
        text += L'\0';
    }
    return text;
}

TEST(FilterList, ParsesPairsUntilTheEmptyString) {
    const auto filters = ParseFilterList(
        Zeros({L"PNG (*.png)", L"*.png", L"JPEG (*.jpg;*.jpeg)", L"*.jpg; *.jpeg", L"", L"Ignored", L"*.x"}));
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, L"PNG (*.png)");
    EXPECT_EQ(filters[0].patterns, std::vector<std::wstring>{L"*.png"});
    EXPECT_EQ(filters[1].patterns, (std::vector<std::wstring>{L"*.jpg", L"*.jpeg"}));
}

TEST(FilterList, EmptyOrUnpairedTextGivesNoFilter) {
    EXPECT_TRUE(ParseFilterList(std::wstring(1, L'\0')).empty());
    EXPECT_TRUE(ParseFilterList(L"").empty());
    EXPECT_TRUE(ParseFilterList(Zeros({L"lonely description"})).empty());
}

// libc's fnmatch is the reference matcher for the generated shell patterns.
TEST(FilterList, PatternsMatchRegardlessOfLetterCase) {
    struct Case {
        const wchar_t* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {L"*.png", "out.PNG", true},   {L"*.png", "out.png", true}, {L"*.png", "out.pNg", true},
        {L"*.png", "out.jpg", false},  {L"*.png", "outpng", false}, {L"*.jp2", "a.JP2", true},
        {L"*.*", "noextension", true}, {L"*.*", "a.b", true},       {L"*.[x]", "a.[X]", true},
        {L"*.[x]", "a.x", false},      {L"*.tiff", "b.TIFF", true}, {L"*.tif", "b.tiff", false},
    };
    for (const Case& c : cases) {
        const std::string pattern = CaseInsensitivePattern(c.pattern);
        EXPECT_EQ(fnmatch(pattern.c_str(), c.name, 0) == 0, c.matches) << pattern << " vs " << c.name;
    }
}

TEST(FilterList, TypedNameGetsTheSelectedFiltersFirstExtension) {
    const FilterEntry png{L"PNG", {L"*.png"}};
    const FilterEntry jpeg{L"JPEG", {L"*.jpg", L"*.jpeg"}};
    const FilterEntry all{L"すべての形式", {L"*.*"}};
    struct Case {
        const wchar_t* typed;
        const FilterEntry* filter;
        const wchar_t* result;
    };
    const Case cases[] = {
        {L"/tmp/out", &png, L"/tmp/out.png"},
        {L"/tmp/out", &jpeg, L"/tmp/out.jpg"},
        {L"/tmp/out.bmp", &png, L"/tmp/out.bmp"}, // an extension typed by the user stays
        {L"/tmp/out.", &png, L"/tmp/out.png"}, // a trailing dot is no extension
        {L"/tmp/.hidden", &png, L"/tmp/.hidden.png"},
        {L"/tmp/my.dir/out", &png, L"/tmp/my.dir/out.png"},
        {L"/tmp/out", &all, L"/tmp/out"}, // no concrete extension to add
        {L"/tmp/絵", &png, L"/tmp/絵.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithDefaultExtension(c.typed, *c.filter), c.result) << c.typed;
    }
}

TEST(FilterList, ChangingTheFilterChangesTheTypedExtension) {
    const FilterEntry png{L"PNG", {L"*.png"}};
    const FilterEntry jpeg{L"JPEG", {L"*.jpg", L"*.jpeg"}};
    const FilterEntry images{L"すべての画像ファイル", {L"*.bmp", L"*.png", L"*.jpg"}};
    const FilterEntry all{L"すべての形式", {L"*.*"}};
    struct Case {
        const wchar_t* typed;
        const FilterEntry* filter;
        const wchar_t* result;
    };
    const Case cases[] = {
        {L"out.png", &jpeg, L"out.jpg"},
        {L"out.jpeg", &jpeg, L"out.jpeg"}, // already one of the filter's
        {L"out.JPG", &jpeg, L"out.JPG"},
        {L"out.jpg", &png, L"out.png"},
        {L"out.png", &images, L"out.png"},
        {L"out.gif", &images, L"out.bmp"},
        {L"out", &png, L"out"}, // gets its extension when confirmed
        {L"out.png", &all, L"out.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithFilterExtension(c.typed, *c.filter), c.result) << c.typed;
    }
}

} // namespace
} // namespace orb::platform
