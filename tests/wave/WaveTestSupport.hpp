#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "Orbel/Wave.hpp"

namespace wavetest {

using Bytes = std::vector<uint8_t>;

// A fresh folder under the system's temporary folder, removed with the fixture.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("orb_wave_") + (info ? info->name() : "test") + "_" + std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::wstring wfile(const std::string& name) const { return (m_path / name).wstring(); }

private:
    std::filesystem::path m_path;
};

// Runs a shell command line; true when it exits with 0.
inline bool Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

inline std::string Quote(const std::string& path) { return "'" + path + "'"; }

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Interleaved little-endian 16-bit stereo from a raw file, as stereo samples.
inline std::vector<orb::WaveSample> ReadRawStereo16(const std::string& path) {
    const Bytes raw = ReadBytes(path);
    std::vector<orb::WaveSample> out(raw.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = raw.data() + 4 * i;
        out[i].left = static_cast<int16_t>(p[0] | (p[1] << 8));
        out[i].right = static_cast<int16_t>(p[2] | (p[3] << 8));
    }
    return out;
}

// Little-endian byte helpers for files built by hand.
inline void PutU16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutText(Bytes& b, const char* text) {
    while (*text)
        b.push_back(static_cast<uint8_t>(*text++));
}
inline void PutF32(Bytes& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutU32(b, u);
}

// A RIFF WAVE file put together chunk by chunk. The RIFF size is not checked by readers.
class WavBuilder {
public:
    WavBuilder() {
        PutText(m_bytes, "RIFF");
        PutU32(m_bytes, 0);
        PutText(m_bytes, "WAVE");
    }
    // A "fmt " chunk; `size` above 16 adds zero bytes after the 16 format fields.
    WavBuilder& fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size = 16) {
        PutText(m_bytes, "fmt ");
        PutU32(m_bytes, size);
        const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
        PutU16(m_bytes, tag);
        PutU16(m_bytes, channels);
        PutU32(m_bytes, rate);
        PutU32(m_bytes, rate * block);
        PutU16(m_bytes, block);
        PutU16(m_bytes, bits);
        for (uint32_t i = 16; i < size; ++i)
            m_bytes.push_back(0);
        return *this;
    }
    // A "fmt " chunk in the extensible layout (tag 0xFFFE, 40 bytes): `subformat` is the first
    // two bytes of the subformat GUID, `guidTail` its other fourteen (the standard ones when
    // empty), `extensionSize` the declared size of the extension.
    WavBuilder& fmtExtensible(uint16_t subformat, uint16_t channels, uint32_t rate, uint16_t bits,
                              const Bytes& guidTail = {}, uint16_t extensionSize = 22) {
        static const Bytes kStandardTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt(0xFFFE, channels, rate, bits, 16);
        m_bytes[m_bytes.size() - 20] = 40; // the chunk's size
        PutU16(m_bytes, extensionSize);
        PutU16(m_bytes, bits); // valid bits
        PutU32(m_bytes, channels == 1 ? 0x4 : 0x3); // front centre, or front left and right
        PutU16(m_bytes, subformat);
        const Bytes& tail = guidTail.empty() ? kStandardTail : guidTail;
        m_bytes.insert(m_bytes.end(), tail.begin(), tail.end());
        return *this;
    }
    // Any chunk; `declaredSize` defaults to the body's size. `pad` adds the RIFF pad byte.
    WavBuilder& chunk(const char* id, const Bytes& body, int64_t declaredSize = -1, bool pad = false) {
        PutText(m_bytes, id);
        PutU32(m_bytes, static_cast<uint32_t>(declaredSize < 0 ? body.size() : declaredSize));
        m_bytes.insert(m_bytes.end(), body.begin(), body.end());
        if (pad)
            m_bytes.push_back(0);
        return *this;
    }
    WavBuilder& data(const Bytes& body, int64_t declaredSize = -1) { return chunk("data", body, declaredSize); }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

} // namespace wavetest
