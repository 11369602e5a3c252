// Entries that are no regular file (a named pipe, a socket, a character device, a folder) given
// to the readers, the writers and a save: refused at once, without waiting for a pipe's other
// end, and said in the log. Each try runs in a child process, so that one that would wait on
// the entry is stopped and reported instead of holding the test.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FileSystem/ReplacingFile.hpp"
#include "Orbel/FileSystem.hpp"
#include "TempFolder.hpp"

namespace fs = std::filesystem;
using namespace orbtest;

namespace {

struct Outcome {
    bool finished = false; // false: it still waited on the entry after a minute
    int result = -1; // the body's value
    std::string errors; // what it wrote to standard error (the log without an engine)
};

// Runs `body` in a child process with its standard error going to a file.
Outcome RunGuarded(const fs::path& folder, const std::function<int()>& body) {
    const fs::path errors = folder / "stderr.txt";
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::freopen(errors.c_str(), "w", stderr) == nullptr)
            ::_exit(100);
        const int result = body();
        std::fflush(stderr);
        ::_exit(result);
    }
    Outcome outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (true) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            outcome.finished = WIFEXITED(status);
            outcome.result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.errors = ReadBytes(orb::NarrowToWide(errors.string()));
    return outcome;
}

// A Unix socket bound at the path (the descriptor stays open for the test's run).
bool MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    if (fd < 0 || name.size() >= sizeof address.sun_path)
        return false;
    name.copy(address.sun_path, name.size());
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

enum class Kind { Pipe, Socket, Device, Folder };

struct Entry {
    const char* description;
    Kind kind;
};

const Entry kEntries[] = {
    {"named pipe", Kind::Pipe},
    {"socket", Kind::Socket},
    {"character device", Kind::Device},
    {"folder", Kind::Folder},
};

// The entry of that kind: made in the folder, or /dev/null for the device.
std::wstring MakeEntry(const TempFolder& folder, Kind kind) {
    switch (kind) {
    case Kind::Pipe: EXPECT_EQ(::mkfifo((folder.path() / "pipe.png").c_str(), 0644), 0); return folder / "pipe.png";
    case Kind::Socket: EXPECT_TRUE(MakeSocket(folder.path() / "socket.png")); return folder / "socket.png";
    case Kind::Device: return L"/dev/null";
    case Kind::Folder: fs::create_directory(folder.path() / "folder.png"); return folder / "folder.png";
    }
    return {};
}

bool StillSameKind(const std::wstring& path, Kind kind) {
    const fs::path native = orb::WideToNarrow(path);
    switch (kind) {
    case Kind::Pipe: return fs::is_fifo(native);
    case Kind::Socket: return fs::is_socket(native);
    case Kind::Device: return fs::is_character_file(native);
    case Kind::Folder: return fs::is_directory(native);
    }
    return false;
}

std::string NotRegularEntry(const std::wstring& path) {
    return orb::WideToNarrow(L"[fail]ファイル \"" + path + L"\" は通常のファイルではありません。\n");
}

TEST(EntriesThatAreNoRegularFile, AreNotOpenedForReading) {
    struct Reader {
        const char* name;
        std::function<bool(const std::wstring&)> open; // true when it opened
    };
    const Reader readers[] = {
        {"BinaryReader", [](const std::wstring& path) { return orb::BinaryReader(path).isOpened(); }},
        {"TextReader", [](const std::wstring& path) { return orb::TextReader(path).isOpened(); }},
        {"TextReader with its encoding",
         [](const std::wstring& path) { return orb::TextReader(path, orb::TextEncoding::UTF8).isOpened(); }},
        {"DetectEncoding",
         [](const std::wstring& path) { return orb::FileSystem::DetectEncoding(path) != orb::TextEncoding::Default; }},
    };
    for (const Entry& entry : kEntries) {
        for (const Reader& reader : readers) {
            TempFolder folder;
            const std::wstring path = MakeEntry(folder, entry.kind);
            const Outcome outcome = RunGuarded(folder.path(), [&] { return reader.open(path) ? 1 : 0; });
            const std::string what = std::string(reader.name) + " on a " + entry.description;
            ASSERT_TRUE(outcome.finished) << what << " waits on the entry";
            EXPECT_EQ(outcome.result, 0) << what << " opened it";
            if (entry.kind != Kind::Folder && std::string(reader.name) != "DetectEncoding") {
                EXPECT_NE(outcome.errors.find(NotRegularEntry(path)), std::string::npos) << what << outcome.errors;
            }
            EXPECT_TRUE(StillSameKind(path, entry.kind)) << what;
            EXPECT_FALSE(orb::FileSystem::IsRegularFile(path)) << what;
        }
    }
}

// Writers take a regular file or a character device (a terminal, /dev/null, /dev/full); a
// pipe, a socket or a folder is refused at once.
TEST(EntriesThatAreNoRegularFile, WritersTakeOnlyACharacterDevice) {
    for (const Entry& entry : kEntries) {
        for (const orb::OpenMode mode : {orb::OpenMode::Trunc, orb::OpenMode::Append}) {
            TempFolder folder;
            const std::wstring path = MakeEntry(folder, entry.kind);
            const Outcome outcome = RunGuarded(folder.path(), [&] {
                orb::BinaryWriter writer(path, mode);
                return writer.isOpened() && writer.write("abc", 3) == 3 && writer.close() ? 1 : 0;
            });
            const std::string what = std::string("BinaryWriter on a ") + entry.description;
            ASSERT_TRUE(outcome.finished) << what << " waits on the entry";
            EXPECT_EQ(outcome.result, entry.kind == Kind::Device ? 1 : 0) << what;
            if (entry.kind == Kind::Pipe || entry.kind == Kind::Socket) {
                EXPECT_NE(outcome.errors.find(NotRegularEntry(path)), std::string::npos) << what << outcome.errors;
            }
            EXPECT_TRUE(StillSameKind(path, entry.kind)) << what;
        }
    }
}

// A save onto such an entry is refused with its reason for the user, and the entry stays.
TEST(EntriesThatAreNoRegularFile, AreNotSavedOnto) {
    for (const Entry& entry : kEntries) {
        TempFolder folder;
        const std::wstring path = MakeEntry(folder, entry.kind);
        const Outcome outcome = RunGuarded(folder.path(), [&] {
            const bool saved = orb::WriteFileReplacing(path, "new", 3);
            const std::wstring reason = orb::FileSystem::LastSaveError();
            std::fprintf(stderr, "reason: %s\n", orb::WideToNarrow(reason).c_str());
            return saved ? 1 : 0;
        });
        ASSERT_TRUE(outcome.finished) << entry.description << ": the save waits on the entry";
        EXPECT_EQ(outcome.result, 0) << entry.description << " was saved onto";
        const std::string reason = entry.kind == Kind::Folder ? "同じ名前のフォルダがあります" : "通常のファイルではありません";
        EXPECT_NE(outcome.errors.find("reason: " + reason + "\n"), std::string::npos) << outcome.errors;
        EXPECT_NE(outcome.errors.find(orb::WideToNarrow(L"[fail]ファイル \"" + path + L"\" の保存に失敗しました。(") +
                                      reason + ")"),
                  std::string::npos)
            << outcome.errors;
        EXPECT_TRUE(StillSameKind(path, entry.kind)) << entry.description;
    }
}

TEST(EntriesThatAreNoRegularFile, IsRegularFileFollowsLinks) {
    TempFolder folder;
    WriteBytes(folder / "a.png", "x");
    fs::create_symlink("a.png", folder.path() / "link.png");
    ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0644), 0);
    fs::create_symlink("pipe", folder.path() / "pipe-link.png");
    EXPECT_TRUE(orb::FileSystem::IsRegularFile(folder / "a.png"));
    EXPECT_TRUE(orb::FileSystem::IsRegularFile(folder / "link.png"));
    EXPECT_FALSE(orb::FileSystem::IsRegularFile(folder / "pipe-link.png"));
    EXPECT_FALSE(orb::FileSystem::IsRegularFile(folder / "missing.png"));
    EXPECT_FALSE(orb::FileSystem::IsRegularFile(L""));
}

} // namespace
