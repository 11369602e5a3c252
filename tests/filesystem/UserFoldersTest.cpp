// Where the engine looks for its folder and where it writes the user's files.

#include "FileSystem/EngineFolder.hpp"
#include "FileSystem/UserFolders.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "Orbel/Text.hpp"
#include "filesystem/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using orbtest::CurrentDirectory;
using orbtest::TempFolder;

// Sets an environment variable (or unsets it: nullopt) for the lifetime of the object.
class ScopedEnvironment {
public:
    // getenv's pointer may go stale once the variable is set, so the old value is copied before
    // the change. An empty m_old remembers a variable that was not set, and the destructor then
    // unsets it again instead of leaving it as an empty text.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    // The name is kept as a pointer and used again in the destructor, so it must outlive the
    // object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

std::wstring Wide(const fs::path& path) { return orb::NarrowToWide(path.string()); }

TEST(UserFolders, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
    TempFolder folder;
    // here is declared after folder and so destroyed first: the process leaves the folder before
    // it is removed.
    CurrentDirectory here(folder.path());
    const orb::UserFileLocations places = orb::ChooseUserFileLocations(L"tessel");
    EXPECT_TRUE(places.inProgramFolder);
    EXPECT_EQ(places.configFile, L"engine/config.ini");
    EXPECT_EQ(places.logFolder, L"");
    EXPECT_EQ(places.screenshotFolder, Wide(fs::current_path() / "Screenshot"));
}

TEST(UserFolders, AReadOnlyProgramFolderSendsThemToTheXdgFolders) {
    TempFolder home;
    TempFolder program;
    fs::create_directories(home.path() / "cfg");
    orbtest::WriteBytes(Wide(home.path() / "cfg" / "user-dirs.dirs"),
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/絵\"\n");
    ScopedEnvironment homeVariable("HOME", home.path().string());
    ScopedEnvironment config("XDG_CONFIG_HOME", (home.path() / "cfg").string());
    ScopedEnvironment state("XDG_STATE_HOME", std::nullopt);
    // Takes away the write bits, which sends the files elsewhere, and keeps the execute bits,
    // without which an ordinary user could not enter the folder below.
    fs::permissions(program.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    CurrentDirectory here(program.path());

    EXPECT_FALSE(orb::FolderTakesNewFiles(L".")) << "read-only, even for the administrator";
    const orb::UserFileLocations places = orb::ChooseUserFileLocations(L"tessel");
    EXPECT_FALSE(places.inProgramFolder);
    EXPECT_EQ(places.configFile, Wide(home.path() / "cfg" / "tessel" / "config.ini"));
    EXPECT_EQ(places.logFolder, Wide(home.path() / ".local" / "state" / "tessel")) << "the default below $HOME";
    // The folder comes from user-dirs.dirs: $HOME in its value is replaced by the home folder, and
    // the program's name is added at the end.
    EXPECT_EQ(places.screenshotFolder, Wide(home.path()) + L"/絵/tessel");
}

TEST(UserFolders, XdgVariablesCountOnlyWhenAbsolute) {
    TempFolder home;
    ScopedEnvironment homeVariable("HOME", home.path().string());
    struct Case {
        std::optional<std::string> value;
        std::wstring expected;
    };
    // An absolute value is taken as it is. Relative, empty and unset ones lead to the same
    // default, .local/state below the home folder.
    const Case cases[] = {
        {std::string("/var/state"), L"/var/state"},
        {std::string("relative/state"), Wide(home.path()) + L"/.local/state"},
        {std::string(""), Wide(home.path()) + L"/.local/state"},
        {std::nullopt, Wide(home.path()) + L"/.local/state"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment state("XDG_STATE_HOME", c.value);
        EXPECT_EQ(orb::XdgStateHome(), c.expected) << c.value.value_or("(unset)");
    }
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(orb::XdgConfigHome(), Wide(home.path()) + L"/.config");
    EXPECT_EQ(orb::XdgPicturesFolder(), Wide(home.path()) + L"/Pictures") << "no user-dirs.dirs";
}

TEST(UserFolders, MakeFoldersMakesTheMissingParents) {
    TempFolder folder;
    const fs::path deep = folder.path() / "a" / "b" / "c";
    EXPECT_TRUE(orb::MakeFolders(Wide(deep)));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(orb::MakeFolders(Wide(deep))) << "an existing folder is fine";
    // Here a regular file stands where a parent folder would have to be, so nothing can be made
    // below it.
    orbtest::WriteBytes(Wide(folder.path() / "file"), "x");
    EXPECT_FALSE(orb::MakeFolders(Wide(folder.path() / "file" / "below")));
}

TEST(EngineFolder, FoundBesideTheExecutableWhenTheCurrentFolderHasNone) {
    TempFolder folder;
    {
        fs::create_directory(folder.path() / "engine");
        CurrentDirectory here(folder.path());
        EXPECT_FALSE(orb::MoveToEngineFolder()) << "the current folder has one";
        // canonical resolves symbolic links in the temporary path, as the system does in the path
        // it reports for the current directory; without it the two could differ for the same
        // folder.
        EXPECT_EQ(fs::current_path(), fs::canonical(folder.path()));
    }
    // Without its engine folder the current folder no longer counts, so the executable's folder is
    // used and the process is moved there. The second here takes it back at the end.
    fs::remove(folder.path() / "engine");
    CurrentDirectory here(folder.path());
    // Test programs run from the build's bin folder, where the engine folder is staged.
    ASSERT_TRUE(fs::is_directory(orb::WideToNarrow(orb::ExecutableFolder()) + "/engine"));
    EXPECT_TRUE(orb::MoveToEngineFolder());
    EXPECT_EQ(Wide(fs::current_path()), orb::ExecutableFolder());
}

} // namespace
