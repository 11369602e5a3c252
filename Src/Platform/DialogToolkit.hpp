#pragma once

// The dialog toolkit (GTK) behind the standard dialogs and message boxes. It lives in a module
// of its own, "orbel-gtk.so" in the engine folder beside the program, loaded the first time a
// dialog or message box is wanted, so that a start that shows none never loads GTK. The functions here are the
// engine's side: they load the module when they need it and hand the call over.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/EngineModules.hpp"
#include "Platform/MessageBox.hpp"

namespace orb::platform {

class IPlatformDialogs;

// Initialises GTK on the calling thread the first time (later calls only report the outcome).
// False when GTK cannot open the display, when called on another thread than the first one, or
// when the toolkit module cannot be loaded.
bool EnsureGtk();

// Handles every GTK event that is waiting; nothing before GTK is initialised (and nothing
// before the module is loaded). Runs once per turn of the window thread's loop, so nothing
// piles up between dialogs.
void ProcessPendingEvents();

// Answers every dialog that is open at the time of the call (nested questions and GTK's own
// error messages included) as if it had been closed without a choice. Callable from any
// thread: the window thread acts on it at its next turn of event handling. For a program that
// must stop waiting for the user (a test driver past its deadline).
void CloseOpenDialogs();

struct MessageButton {
    MessageAnswer answer; // given when the button is chosen
    std::string label; // "_" marks the mnemonic
};

// A modal message dialog with no owner, centred on the screen; text and caption are UTF-8, the
// first button is the default. Closing it without a button gives `dismissAnswer`; without one
// it cannot be closed that way. Returns the chosen answer, or nothing when GTK cannot open the
// display.
std::optional<MessageAnswer> ShowMessageDialog(const std::string& text, const std::string& caption, MessageIcon icon,
                                               const std::vector<MessageButton>& buttons,
                                               std::optional<MessageAnswer> dismissAnswer);

// The module's file name, for messages.
inline constexpr const char* DialogToolkitModuleFileName = "orbel-gtk.so";

// A look at the module's file in the engine folder, without loading it (start-up checks it).
ModuleFileCheck CheckDialogToolkitModuleFile();

// What the module hands over from `OrbelModuleEntry` (see EngineModules.hpp): its implementations of the functions above, of the dialogs
// (`CreatePlatformDialogs`) and of `GtkLibraryVersion`. `size` is the table's size in the
// module's build, checked against the engine's.
struct DialogToolkitTable {
    std::uint32_t size;
    std::unique_ptr<IPlatformDialogs> (*createDialogs)();
    bool (*ensureGtk)();
    void (*processPendingEvents)();
    void (*closeOpenDialogs)();
    std::optional<MessageAnswer> (*showMessageDialog)(const std::string&, const std::string&, MessageIcon,
                                                      const std::vector<MessageButton>&, std::optional<MessageAnswer>);
    std::string (*libraryVersion)();
};

} // namespace orb::platform
