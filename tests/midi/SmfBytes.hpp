#pragma once

// Builds Standard MIDI File bytes by hand for tests, and writes them to temporary files.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace midi_test {

using Bytes = std::vector<std::uint8_t>;

inline void AppendBigEndian(Bytes& out, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline Bytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division, std::uint32_t length = 6) {
    Bytes out{'M', 'T', 'h', 'd'};
    AppendBigEndian(out, length, 4);
    AppendBigEndian(out, format, 2);
    AppendBigEndian(out, tracks, 2);
    AppendBigEndian(out, division, 2);
    return out;
}

// A track chunk around `body`, with its true length unless another is given.
inline Bytes Track(const Bytes& body, std::optional<std::uint32_t> declaredLength = std::nullopt) {
    Bytes out{'M', 'T', 'r', 'k'};
    AppendBigEndian(out, declaredLength.value_or(static_cast<std::uint32_t>(body.size())), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A variable-length quantity, as the file format writes it.
inline Bytes Vlq(std::uint32_t value) {
    Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7) {
        groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    }
    return groups;
}

inline const Bytes kEndOfTrack{0x00, 0xFF, 0x2F, 0x00};

// A folder of its own under the temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
            ("orb_midi_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

    std::filesystem::path write(const std::string& name, const Bytes& bytes) const {
        const std::filesystem::path file = m_path / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path m_path;
};

} // namespace midi_test
