// The file dialogs' filter list: patterns that ignore letter case, and the extension rules of
// a save dialog whose typed name follows the selected filter.

#include <gtest/gtest.h>

#include <fnmatch.h>

#include "Platform/Gtk/FilterList.hpp"

namespace orb::platform {
namespace {

// libc's fnmatch is the reference matcher for the generated shell patterns.
TEST(FilterList, PatternsMatchRegardlessOfLetterCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.png", "out.PNG", true},   {"*.png", "out.png", true}, {"*.png", "out.pNg", true},
        {"*.png", "out.jpg", false},  {"*.png", "outpng", false}, {"*.jp2", "a.JP2", true},
        {"*.*", "noextension", true}, {"*.*", "a.b", true},       {"*.[x]", "a.[X]", true},
        {"*.[x]", "a.x", false},      {"*.tiff", "b.TIFF", true}, {"*.tif", "b.tiff", false},
    };
    for (const Case& c : cases) {
        const std::string pattern = CaseInsensitivePattern(c.pattern);
        EXPECT_EQ(fnmatch(pattern.c_str(), c.name, 0) == 0, c.matches) << pattern << " vs " << c.name;
    }
}

TEST(FilterList, TypedNameGetsTheSelectedFiltersFirstExtension) {
    const FileTypeFilter png{"PNG", {"*.png"}};
    const FileTypeFilter jpeg{"JPEG", {"*.jpg", "*.jpeg"}};
    const FileTypeFilter all{"すべての形式", {"*.*"}};
    struct Case {
        const char* typed;
        const FileTypeFilter* filter;
        const char* result;
    };
    const Case cases[] = {
        {"/tmp/out", &png, "/tmp/out.png"},
        {"/tmp/out", &jpeg, "/tmp/out.jpg"},
        {"/tmp/out.bmp", &png, "/tmp/out.bmp"}, // an extension typed by the user stays
        {"/tmp/out.", &png, "/tmp/out.png"}, // a trailing dot is no extension
        {"/tmp/.hidden", &png, "/tmp/.hidden.png"},
        {"/tmp/my.dir/out", &png, "/tmp/my.dir/out.png"},
        {"/tmp/out", &all, "/tmp/out"}, // no concrete extension to add
        {"/tmp/絵", &png, "/tmp/絵.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithDefaultExtension(c.typed, *c.filter), c.result) << c.typed;
    }
}

TEST(FilterList, ChangingTheFilterChangesTheTypedExtension) {
    const FileTypeFilter png{"PNG", {"*.png"}};
    const FileTypeFilter jpeg{"JPEG", {"*.jpg", "*.jpeg"}};
    const FileTypeFilter images{"すべての画像ファイル", {"*.bmp", "*.png", "*.jpg"}};
    const FileTypeFilter all{"すべての形式", {"*.*"}};
    struct Case {
        const char* typed;
        const FileTypeFilter* filter;
        const char* result;
    };
    const Case cases[] = {
        {"out.png", &jpeg, "out.jpg"},
        {"out.jpeg", &jpeg, "out.jpeg"}, // already one of the filter's
        {"out.JPG", &jpeg, "out.JPG"},
        {"out.jpg", &png, "out.png"},
        {"out.png", &images, "out.png"},
        {"out.gif", &images, "out.bmp"},
        {"out", &png, "out"}, // gets its extension when confirmed
        {"out.png", &all, "out.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithFilterExtension(c.typed, *c.filter), c.result) << c.typed;
    }
}

} // namespace
} // namespace orb::platform
