#pragma once

// Window-thread services of the GTK layer that need no GTK types.

#include <optional>
#include <string>
#include <vector>

namespace orb::platform {

// Initialises GTK on the calling thread the first time (later calls only report the outcome).
// False when GTK cannot open the display or when called on another thread than the first one.
bool EnsureGtk();

// Handles every GTK event that is waiting; nothing before GTK is initialised. Runs once per
// turn of the window thread's loop, so nothing piles up between dialogs.
void ProcessPendingEvents();

// Answers every dialog that is open at the time of the call (nested questions and GTK's own
// error messages included) as if it had been closed without a choice. Callable from any
// thread: the window thread acts on it at its next turn of event handling. For a program that
// must stop waiting for the user (a test driver past its deadline).
void CloseOpenDialogs();

enum class MessageIcon { Plain, Error, Question, Warning, Information };

struct MessageButton {
    int result; // returned when the button is chosen
    std::string label; // UTF-8, "_" marks the mnemonic
};

// A modal message dialog with no owner, centred on the screen; the first button is the
// default. Closing it without a button gives `dismissResult`; without one it cannot be closed
// that way. Returns the chosen result, or nothing when GTK cannot open the display.
std::optional<int> ShowMessageDialog(const std::wstring& text, const std::wstring& caption, MessageIcon icon,
                                     const std::vector<MessageButton>& buttons, std::optional<int> dismissResult);

} // namespace orb::platform
