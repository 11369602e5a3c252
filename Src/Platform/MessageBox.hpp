#pragma once

// Message boxes: a text, a caption, a set of buttons and an icon; the answer is the button
// the user chose.

#include <string>

namespace orb::platform {

enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

enum class MessageIcon { Plain, Error, Question, Warning, Information };

enum class MessageAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// Shows a modal message box with no owner window and returns the button chosen. Called on the
// window thread; text and caption are UTF-8. A GTK message dialog where GTK can open the
// display (it shows Japanese text), SDL's message box otherwise; the text always goes to
// standard error as well. Without any display nothing is shown and the answer is the set's
// first button (Ok, Yes, Abort or Retry). The caller writes out the log first (the box may
// tell the user to read it).
MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                             MessageIcon icon);

} // namespace orb::platform
