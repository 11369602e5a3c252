// Resampling and line painting when their module cannot be opened at first use (missing, a
// file of another build, no module at all): nothing is done, the module opener reports the
// module's file and the reason once, and the user is told once. The module is looked for
// beside the program, so each case runs a copy of a small probe program (PixelModuleProbe.cpp)
// beside an engine folder of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "Platform/EngineModules.hpp"
#include "support/CommandOutput.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The module's bytes with the build identity in its stamp changed: what another build makes.
std::string OfAnotherBuild(std::string module) {
    const std::string mark(orb::platform::EngineModuleMark);
    const std::size_t at = module.find(mark + std::string(sizeof(orb::platform::EngineModuleStamp::mark) - mark.size(), '\0') +
                                       "orbel-opencv.so");
    EXPECT_NE(at, std::string::npos) << "no stamp in the module";
    if (at != std::string::npos) {
        char& first = module[at + offsetof(orb::platform::EngineModuleStamp, build)];
        first = first == 'a' ? 'b' : 'a';
    }
    return module;
}

class PixelModuleFolder {
public:
    PixelModuleFolder() {
        m_path = fs::temp_directory_path() / ("orbel-pixel-module-" + std::to_string(::getpid()));
        fs::remove_all(m_path);
        fs::create_directories(m_path / "engine");
        fs::copy_file(PIXEL_MODULE_PROBE, m_path / "probe");
    }
    ~PixelModuleFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

    // Runs the probe; its standard output, and its standard error in `errors`.
    std::string run(std::string& errors) const {
        const std::string command = "cd '" + m_path.string() + "' && ./probe 2>stderr.txt";
        const std::string out = orbtest::CommandOutput(command);
        errors = ReadAll(m_path / "stderr.txt");
        return out;
    }

private:
    fs::path m_path;
};

TEST(PixelModuleAtFirstUse, OneThatCannotBeOpenedIsReportedAndTheUserToldOnce) {
    const fs::path real = fs::path(ORB_BIN_DIR) / "engine" / "orbel-opencv.so";
    struct Case {
        const char* description;
        bool present;
        std::string bytes; // the file put in the engine folder
        const char* reason; // in the report and the notice
    };
    const Case cases[] = {
        {"missing", false, "", "No such file or directory"},
        {"of another build", true, OfAnotherBuild(ReadAll(real)), "does not belong to this build"},
        {"no module at all", true, "not a module\n", "is not an engine module of this build"},
    };
    for (const Case& c : cases) {
        PixelModuleFolder folder;
        const fs::path module = folder.path() / "engine" / "orbel-opencv.so";
        if (c.present) {
            WriteAll(module, c.bytes);
        }
        std::string errors;
        const std::string out = folder.run(errors);
        EXPECT_EQ(Count(out, "resized: nothing\n"), 2u) << c.description << "\n" << out;
        EXPECT_EQ(Count(out, "painted: nothing\n"), 2u) << c.description << "\n" << out;
        // Without an engine the report goes to standard error, as a fail entry would.
        EXPECT_EQ(Count(errors, "[fail]画像処理のモジュールを読み込めません: " + module.string()), 1u)
            << c.description << "\n" << errors;
        EXPECT_EQ(Count(errors, c.reason), 1u) << c.description << "\n" << errors;
        EXPECT_EQ(Count(out, "notice: "), 1u) << c.description << "\n" << out;
        EXPECT_NE(out.find("notices: 1\n"), std::string::npos) << c.description << "\n" << out;
        const std::size_t notice = out.find("notice: ");
        ASSERT_NE(notice, std::string::npos) << c.description;
        const std::string text = out.substr(notice, out.find("\nresized", notice) - notice);
        EXPECT_NE(text.find("orbel-opencv.so"), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_NE(text.find("engine フォルダ"), std::string::npos) << text;
    }
}

// With the module of this build beside it, the same program resamples and paints and says
// nothing.
TEST(PixelModuleAtFirstUse, TheModuleOfThisBuildWorksAndNothingIsSaid) {
    PixelModuleFolder folder;
    fs::copy_file(fs::path(ORB_BIN_DIR) / "engine" / "orbel-opencv.so", folder.path() / "engine" / "orbel-opencv.so");
    std::string errors;
    const std::string out = folder.run(errors);
    EXPECT_EQ(out, "resized: made\npainted: line\nresized: made\npainted: line\nnotices: 0\n");
    EXPECT_EQ(errors, "");
}

} // namespace
