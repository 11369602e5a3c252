/*
 * Checks how a picture's path and its unsaved state combine into the window title: a leading
 * asterisk for changes, the file name without its folder, and the program name alone until a path
 * is set.
 */
#include "PictureFile.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PictureFile, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    tessel::PictureFile file;
    EXPECT_FALSE(file.changed());
    EXPECT_EQ(file.windowTitle(), L"Tessel");
    file.markChanged();
    EXPECT_EQ(file.windowTitle(), L"*Tessel");

    file.belongsTo(L"/home/user/絵/picture.png");
    EXPECT_FALSE(file.changed()) << "opening or saving clears the changed state";
    EXPECT_EQ(file.windowTitle(), L"picture.png - Tessel");
    file.markChanged();
    EXPECT_EQ(file.windowTitle(), L"*picture.png - Tessel");
    EXPECT_EQ(file.path(), L"/home/user/絵/picture.png");
}

} // namespace
