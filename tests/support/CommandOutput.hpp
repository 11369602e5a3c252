#pragma once

// What a shell command writes to its standard output, for tests that ask an outside tool (a
// reference decoder, a program under test) and read its answer.

#include <cstdio>
#include <string>

namespace orbtest {

// Runs a shell command and returns what it wrote to standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

} // namespace orbtest
