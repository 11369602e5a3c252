#pragma once

#include <string>

namespace orb {

// Where the engine writes the files of its user: the configuration file, the log and the
// screenshots. A program run from a folder it may write to (a build, an unpacked copy) keeps
// them there, as always; an installed copy, whose folder is read-only, uses the user's folders
// of the XDG base-directory rules, each named after the program.
struct UserFileLocations {
    bool inProgramFolder = true;
    std::wstring configFile; // "engine/config.ini", or $XDG_CONFIG_HOME/<program>/config.ini
    std::wstring logFolder; // "" (the current folder), or $XDG_STATE_HOME/<program>
    std::wstring screenshotFolder; // <current folder>/Screenshot, or <pictures folder>/<program>
};

// Decided from the current folder and the environment; `program` is the executable's name.
UserFileLocations ChooseUserFileLocations(const std::wstring& program);

// The same for the running executable and the current folder now.
UserFileLocations UserFiles();

// True when a new file can be made in the folder.
bool FolderTakesNewFiles(const std::wstring& folder);

// The XDG folders: the variable's value when it is an absolute path, otherwise the default
// below $HOME ("~/.config", "~/.local/state"); the pictures folder from "user-dirs.dirs"
// (XDG_PICTURES_DIR), else "~/Pictures".
std::wstring XdgConfigHome();
std::wstring XdgStateHome();
std::wstring XdgPicturesFolder();

// Makes the folder and its missing parents (mode 0700 for new ones); true when it exists.
bool MakeFolders(const std::wstring& folder);

} // namespace orb
