// The program's arguments: paths made absolute against the folder the program started in.

#include "Orbel/System.hpp"
#include "Runtime/ProgramArguments.hpp"

#include <gtest/gtest.h>

#include "Orbel/Text.hpp"
#include "filesystem/TempFolder.hpp"

namespace {

TEST(ProgramArguments, PathsAreMadeAbsoluteBeforeTheProgramChangesFolders) {
    orbtest::TempFolder folder;
    const std::wstring start = orb::NarrowToWide(std::filesystem::canonical(folder.path()).string());
    {
        orbtest::CurrentDirectory here(std::filesystem::canonical(folder.path()));
        const char* const argv[] = {"tessel", "picture.png", "../up/絵.bmp", "/abs/x.tga", "-v", "sub/\xff.png"};
        orb::KeepProgramArguments(6, argv);
    }
    const std::vector<std::wstring> expected = {
        start + L"/picture.png",
        start + L"/../up/絵.bmp",
        L"/abs/x.tga",
        L"-v",
        start + L"/sub/" + orb::NarrowToWide("\xff") + L".png", // a byte that is not UTF-8 is kept
    };
    EXPECT_EQ(orb::System::Arguments(), expected) << "kept, whatever the current folder is now";
    EXPECT_EQ(orb::WideToNarrow(orb::System::Arguments()[4]), orb::WideToNarrow(start) + "/sub/\xff.png");
}

} // namespace
