#include "Core/DebugOutput.hpp"

#include <cstdio>
#include <string>

#include "Text/Unicode.hpp"

namespace orb {

void WriteDebugOutput(std::wstring_view text) {
    std::string bytes;
    unicode::EncodeUtf8(bytes, text);
    // One call: stdio locks the stream for it, so lines from two threads do not mix.
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

void WriteDebugLine(const wchar_t* levelName, std::wstring_view text) {
    std::wstring line;
    line.reserve(text.size() + 12);
    line += L'[';
    line += levelName;
    line += L']';
    line += text;
    line += L'\n';
    WriteDebugOutput(line);
}

} // namespace orb
