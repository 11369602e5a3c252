#pragma once

// Readers that take a path (configuration, audio files): each input is written to one file per process
// (in /dev/shm when there is one, so no disk is involved) and read back from there.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace orb::fuzz {

inline std::string InputFolder() {
    if (access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// The process's input file, removed when the process ends normally.
struct InputFile {
    std::string path;
    ~InputFile() { unlink(path.c_str()); }
};

// Writes the input to <folder>/orb-fuzz-<pid><suffix> and gives that path.
inline std::wstring WriteInput(const std::uint8_t* data, std::size_t size, const char* suffix) {
    static const InputFile input{InputFolder() + "/orb-fuzz-" + std::to_string(getpid()) + suffix};
    const std::string& path = input.path;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::abort();
    }
    return std::wstring(path.begin(), path.end());
}

} // namespace orb::fuzz
