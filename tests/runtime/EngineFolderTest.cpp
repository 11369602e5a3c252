/*
 * Runs ValidateEngineFolder() against a real engine/OrbelVersion file on disk. The call takes no
 * path, so the fixture makes a temporary folder the current directory, with an engine folder that
 * holds no version file until a test writes one. The table shows that four bytes decide the result
 * and that anything after them is ignored.
 */
#include "Runtime/ValidateEngineFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace orb {
namespace {

namespace fs = std::filesystem;

class EngineFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Message boxes must not wait for a user: no display for this test.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        m_old = fs::current_path();
        m_dir = fs::temp_directory_path() / ("runtime_engine_folder_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "engine");
        fs::current_path(m_dir);
    }
    void TearDown() override {
        // The old directory comes back first, so the process is not standing in the folder being
        // deleted.
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }
    void writeVersion(const std::string& bytes) {
        // The temporary stream truncates the previous case's file and closes at the end of this
        // statement, so the bytes are on disk before validation.
        std::ofstream(m_dir / "engine" / "OrbelVersion", std::ios::binary) << bytes;
    }
    fs::path m_old;
    fs::path m_dir;
};

TEST_F(EngineFolder, VersionFileCases) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {std::string("\xD5\x51\x33\x01", 4), true},
        {std::string("\xD5\x51\x33\x01"
                     "extra bytes",
                     15),
         true},
        {std::string("\x01\x33\x51\xD5", 4), false},
        {std::string(), false},
        {std::string("\xD5\x51\x33", 3), false}, // the missing high byte stays 0
    };
    for (const Case& c : cases) {
        writeVersion(c.bytes);
        EXPECT_EQ(ValidateEngineFolder(), c.valid) << c.bytes.size() << " bytes";
    }
    // The bytes D5 51 33 01 read lowest first give 0x013351D5, which is why the reversed case
    // fails.
    EXPECT_EQ(EngineFolderVersion, 0x013351D5u);
}

TEST_F(EngineFolder, MissingVersionFileFails) { EXPECT_FALSE(ValidateEngineFolder()); }

} // namespace
} // namespace orb
