// An installed copy: `cmake --install` into a folder, made read-only, run through the link on
// the PATH from another folder. It finds its engine folder beside the program and writes its
// configuration and log to the user's XDG folders, nothing beside the program.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "TesselSession.hpp"

namespace tessel_e2e {
namespace {

// Removes the folders at the end of the test, however it ends (the installed copy is read-only).
struct RemovedAtEnd {
    std::vector<fs::path> folders;
    ~RemovedAtEnd() {
        for (const fs::path& folder : folders) {
            Shell("chmod -R u+w " + folder.string() + " 2>/dev/null");
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }
};

std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries.insert(fs::relative(entry.path(), folder).string());
    }
    return entries;
}

TEST(Install, AnInstalledReadOnlyCopyRunsFromAnotherFolderAndWritesOnlyToTheUsersFolders) {
    const fs::path prefix = fs::temp_directory_path() / ("tessel-install-" + std::to_string(getpid()));
    const fs::path user = fs::temp_directory_path() / ("tessel-user-" + std::to_string(getpid()));
    const RemovedAtEnd cleanup{{prefix, user}};
    fs::remove_all(prefix);
    int status = -1;
    const std::string out = Shell("cmake --install '" TESSEL_BUILD_DIR "' --prefix " + prefix.string() + " 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(fs::is_symlink(prefix / "bin" / "tessel"));
    EXPECT_TRUE(fs::exists(prefix / "libexec" / "tessel" / "engine" / "OrbelVersion"));
    const std::string desktop = Shell("cat " + (prefix / "share" / "applications" / "tessel.desktop").string());
    EXPECT_NE(desktop.find("MimeType=image/png;"), std::string::npos);
    EXPECT_NE(desktop.find("Exec=tessel %f"), std::string::npos);
    EXPECT_TRUE(fs::exists(prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "tessel.svg"));
    Shell("chmod -R a-w " + prefix.string());
    const std::set<std::string> installed = Tree(prefix);

    {
        SessionOptions options;
        options.program = prefix / "bin" / "tessel";
        options.stateHome = user / "state";
        options.configHome = user / "config";
        TesselSession tessel(options);
        ASSERT_TRUE(tessel.ready()) << tessel.output();
        tessel.click(tessel.atCanvas(64, 64));
        EXPECT_EQ(tessel.grabCanvas(), ExpectedCanvas({LineOp(64, 64, 64, 64, 1)}));
        tessel.send("Escape");
        ASSERT_TRUE(tessel.answerBox("Tessel", "alt+n", false));
        EXPECT_EQ(tessel.waitForExit(30000), 0) << tessel.output();
    }
    EXPECT_EQ(Tree(prefix), installed) << "nothing was written beside the program";
    EXPECT_TRUE(fs::exists(user / "config" / "tessel" / "config.ini"));
    const fs::path log = user / "state" / "tessel" / "tessel_log.html";
    ASSERT_TRUE(fs::exists(log));
    EXPECT_NE(Shell("cat " + log.string()).find((user / "state" / "tessel" / "tessel_log.html").string()),
              std::string::npos)
        << "the log says where it is";
}

} // namespace
} // namespace tessel_e2e
