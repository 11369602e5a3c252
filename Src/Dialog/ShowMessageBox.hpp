#pragma once

#include <cstdint>
#include <string>

namespace orb {

// Button sets, icons and answers of a message box, with the numeric values the engine's
// callers pass and expect.
inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr std::uint32_t MB_YESNO = 0x4;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr std::uint32_t MB_TYPEMASK = 0xF;
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONWARNING = 0x30;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr std::uint32_t MB_ICONMASK = 0xF0;

inline constexpr std::int32_t IDOK = 1;
inline constexpr std::int32_t IDCANCEL = 2;
inline constexpr std::int32_t IDABORT = 3;
inline constexpr std::int32_t IDRETRY = 4;
inline constexpr std::int32_t IDIGNORE = 5;
inline constexpr std::int32_t IDYES = 6;
inline constexpr std::int32_t IDNO = 7;

// Shows the platform's message box on the calling thread (the window thread) and returns the
// button chosen. The log is written out first: the box may tell the user to read it. A style
// of an unknown button set shows the OK button alone.
std::int32_t ShowMessageBoxNow(const std::wstring& text, const std::wstring& caption, std::uint32_t style);

} // namespace orb
