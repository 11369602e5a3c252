/*
 * Stores the command line as wide strings in one process-wide list, with relative paths already
 * joined to the folder the program was started in.
 */
#include "Runtime/ProgramArguments.hpp"

#include "Orbel/Text.hpp"

#include <string>
#include <unistd.h>

namespace orb {

namespace {

std::vector<std::wstring>& Kept() {
    static std::vector<std::wstring> arguments;
    return arguments;
}

std::string CurrentFolder() {
    std::string buffer(4096, '\0');
    // Retries on any failure, doubling the buffer. The last attempt uses 2 MiB, after which an
    // empty string means the folder is unknown.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() > (1u << 20)) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

} // namespace

void KeepProgramArguments(int argc, const char* const* argv) {
    std::vector<std::wstring>& kept = Kept();
    kept.clear();
    const std::string folder = CurrentFolder();
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!argument.empty() && argument.front() != '-' && argument.front() != '/' && !folder.empty()) {
            // With the folder "/home/u", "a.txt" becomes "/home/u/a.txt"; the root folder already
            // ends in a slash and gives "/a.txt".
            argument = folder + (folder.back() == '/' ? "" : "/") + argument;
        }
        kept.push_back(NarrowToWide(argument));
    }
}

const std::vector<std::wstring>& ProgramArguments() { return Kept(); }

} // namespace orb
