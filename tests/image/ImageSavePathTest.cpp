// Image::save under names that are long or not UTF-8: the file is written under the very bytes
// of the name and reads back as the same picture.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Orbel/FileSystem.hpp"
#include "Orbel/Image.hpp"
#include "filesystem/TempFolder.hpp"

namespace {

orb::Image Picture() {
    orb::Image image(3, 2, orb::Color(10, 20, 30, 255));
    image[1][2] = orb::Color(200, 100, 50, 255); // opaque: BMP keeps no alpha
    return image;
}

bool IsRegularFile(const std::string& nativePath) {
    struct stat info {};
    return ::stat(nativePath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

TEST(ImageSavePath, NamesThatAreLongOrNotUtf8) {
    struct Case {
        const char* description;
        std::string folder; // bytes, made inside a fresh folder
        std::string name;
    };
    const Case cases[] = {
        {"Latin-1 folder and name", "d\xE9j\xE0", "caf\xE9.png"},
        {"Shift_JIS name", "", "\x83\x65\x83\x58\x83\x67.bmp"},
        {"244-byte name", "", std::string(240, 'p') + ".png"},
        {"255-byte name", "", std::string(251, 'q') + ".tga"},
    };
    for (const Case& c : cases) {
        orbtest::TempFolder temp;
        std::string folder = temp.path().string();
        if (!c.folder.empty()) {
            folder += "/" + c.folder;
            ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << c.description;
        }
        const std::string bytes = folder + "/" + c.name;
        const std::wstring path = orb::NarrowToWide(bytes);
        ASSERT_TRUE(Picture().save(path)) << c.description;
        EXPECT_TRUE(IsRegularFile(bytes)) << c.description;
        EXPECT_EQ(orb::Image::load(path), Picture()) << c.description;
        // A relative name from inside the folder goes to the same file.
        orbtest::CurrentDirectory inside(folder);
        ASSERT_TRUE(Picture().save(orb::NarrowToWide(c.name))) << c.description;
        EXPECT_EQ(orb::Image::load(path), Picture()) << c.description;
    }
}

} // namespace
