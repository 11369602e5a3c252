#pragma once

#include <string>

namespace orb::platform {

// Button sets, icons and results of a message box, with the numeric values the engine's
// callers pass and expect.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a modal message box with no owner window and returns the button chosen. Called on the
// window thread. A GTK message dialog where GTK can open the display (it shows Japanese text),
// SDL's message box otherwise; the text always goes to standard error as well. Without any
// display nothing is shown and the result is the first button of the set (IDOK, IDYES,
// IDABORT or IDRETRY).
int ShowPlatformMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags);

} // namespace orb::platform
