/*
 * Decides where user files go and makes folders for them. UserFiles takes the program's name from
 * the running executable and passes it to ChooseUserFileLocations, which first tests whether the
 * current folder takes new files. If it does, that folder is used; if not, the paths are built
 * from the XDG variables, with defaults below the home folder. Only MakeFolders changes the disk;
 * the choice itself creates nothing.
 */
#include "FileSystem/UserFolders.hpp"

#include "FileSystem/NativePath.hpp"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orb {

namespace {

std::wstring Environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one look the same to the callers.
    return value != nullptr ? NarrowToWide(value) : std::wstring();
}

std::wstring Home() {
    std::wstring home = Environment("HOME");
    return home.empty() ? std::wstring(L"/tmp") : home;
}

// An XDG variable counts only when it holds an absolute path.
std::wstring XdgVariable(const char* name, const wchar_t* defaultBelowHome) {
    const std::wstring value = Environment(name);
    if (!value.empty() && value.front() == L'/') {
        return value;
    }
    return Home() + defaultBelowHome;
}

std::wstring FileBaseName(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'/');
    // "/usr/bin/demo" gives "demo"; a path without a slash is returned whole.
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

bool FolderTakesNewFiles(const std::wstring& folder) {
    const std::string native = NativePath(folder.empty() ? std::wstring(L".") : folder);
    struct stat info {};
    if (native.empty() || ::stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    // A new entry needs both the right to write to the folder and the right to search it.
    if (::access(native.c_str(), W_OK | X_OK) != 0) {
        return false; // includes read-only file systems
    }
    // The permission bits are honoured for every user: a folder marked read-only is the
    // administrator's statement that nothing is to be written there, even by themselves.
    if (info.st_uid == ::geteuid()) {
        // Matters mainly for root, whom access() lets past the mode bits: a root-owned folder of
        // mode 0555 is refused here.
        return (info.st_mode & S_IWUSR) != 0;
    }
    if (info.st_gid == ::getegid()) {
        return (info.st_mode & S_IWGRP) != 0;
    }
    // An ordinary user gets here only after access() agreed, perhaps through a supplementary
    // group, so that answer stands. For root only the write bit for others counts.
    return (info.st_mode & S_IWOTH) != 0 || ::geteuid() != 0;
}

std::wstring XdgConfigHome() { return XdgVariable("XDG_CONFIG_HOME", L"/.config"); }

std::wstring XdgStateHome() { return XdgVariable("XDG_STATE_HOME", L"/.local/state"); }

std::wstring XdgPicturesFolder() {
    // user-dirs.dirs holds lines such as XDG_PICTURES_DIR="$HOME/Pictures".
    std::ifstream dirs(NativePath(XdgConfigHome() + L"/user-dirs.dirs"));
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(dirs, line)) {
        // The size test keeps the key's own opening quote from passing as the closing one when the
        // line ends right after it.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        std::wstring value = NarrowToWide(line.substr(key.size(), line.size() - key.size() - 1));
        // With HOME=/home/me, "$HOME/Pictures" loses its first 5 characters and becomes
        // "/home/me/Pictures".
        if (value.rfind(L"$HOME", 0) == 0) {
            value = Home() + value.substr(5);
        }
        // An empty or relative value is passed over and later lines are still tried; the first
        // absolute one wins.
        if (!value.empty() && value.front() == L'/') {
            return value;
        }
    }
    return Home() + L"/Pictures";
}

bool MakeFolders(const std::wstring& folder) {
    const std::string native = NativePath(folder);
    if (native.empty()) {
        return false;
    }
    // The search starts at 1 to step over a leading slash: "/a/b" makes "/a", then "/a/b".
    for (std::size_t slash = native.find('/', 1);; slash = native.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? native : native.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // EEXIST is also reported for a plain file of that name, so the end result is checked to be a
    // folder.
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

UserFileLocations ChooseUserFileLocations(const std::wstring& program) {
    UserFileLocations locations;
    std::string current(4096, '\0');
    const bool haveCurrent = ::getcwd(current.data(), current.size()) != nullptr;
    current.resize(haveCurrent ? std::char_traits<char>::length(current.c_str()) : 0);
    // The log folder and inProgramFolder keep their defaults here: the current folder, and true.
    if (FolderTakesNewFiles(L".")) {
        locations.configFile = L"engine/config.ini";
        locations.screenshotFolder = NarrowToWide(current) + L"/Screenshot";
        return locations;
    }
    const std::wstring name = program.empty() ? std::wstring(L"orbel") : program;
    locations.inProgramFolder = false;
    locations.configFile = XdgConfigHome() + L"/" + name + L"/config.ini";
    locations.logFolder = XdgStateHome() + L"/" + name;
    locations.screenshotFolder = XdgPicturesFolder() + L"/" + name;
    return locations;
}

UserFileLocations UserFiles() {
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator, so the returned length cuts the buffer. On failure the name is
    // empty and ChooseUserFileLocations falls back to "orbel".
    buffer.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return ChooseUserFileLocations(FileBaseName(NarrowToWide(buffer)));
}

} // namespace orb
