#pragma once

#include <string_view>

namespace orb {

// The platform's debugger output: the text written to standard error in one piece.
void WriteDebugOutput(std::wstring_view text);

// "[level]text\n" to the debugger output.
void WriteDebugLine(const wchar_t* levelName, std::wstring_view text);

} // namespace orb
