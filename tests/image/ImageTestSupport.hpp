#pragma once

// Helpers for the image tests: fixtures made by ImageMagick, its decoding as the reference,
// small file utilities and picture comparisons.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Orbel/Image.hpp"

namespace orb::test {

inline std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline int Run(const std::string& command) { return std::system(command.c_str()); }

// Folder of the fixtures, made once per test program.
inline const std::string& FixtureDir() {
    static const std::string dir = [] {
        const std::string d = std::string(ORB_BIN_DIR) + "/../tests-image-fixtures";
        const std::string cmd =
            std::string(ORB_SOURCE_DIR) + "/tests/image/make_fixtures.sh '" + d + "' >/dev/null 2>&1";
        EXPECT_EQ(Run(cmd), 0) << cmd;
        return d;
    }();
    return dir;
}

inline std::string Fixture(const std::string& name) { return FixtureDir() + "/" + name; }

// A scratch folder of its own for each test.
inline std::string ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orb-image-test-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Python Imaging Library's decoding (RGBA) of a file: the reference for TGA and DDS, whose row
// order and channel masks ImageMagick keeps as metadata or ignores.
inline Image ReferenceDecodePIL(const std::string& path) {
    const std::string raw = path + ".pil.rgba";
    const std::string script = "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                               "d = im.convert('RGBA'); open(sys.argv[2], 'wb').write(d.tobytes()); "
                               "print(d.size[0], d.size[1])";
    const std::string sizeFile = path + ".pil.size.txt";
    if (Run("/usr/bin/python3 -c \"" + script + "\" '" + path + "' '" + raw + "' > '" + sizeFile + "' 2>/dev/null") !=
        0) {
        return {};
    }
    std::ifstream sizeIn(sizeFile);
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    sizeIn >> w >> h;
    const std::vector<std::uint8_t> bytes = ReadBytes(raw);
    Image image(w, h);
    if (image.isEmpty() || bytes.size() != image.memorySize()) {
        return {};
    }
    std::memcpy(image.data(), bytes.data(), bytes.size());
    return image;
}

// An independent decoding of a file (first frame unless given): ImageMagick, or the Python
// Imaging Library for TGA and DDS.
inline Image ReferenceDecode(const std::string& path, int frame = 0) {
    const std::string ext = path.substr(path.size() >= 4 ? path.size() - 4 : 0);
    if (ext == ".tga" || ext == ".dds") {
        return ReferenceDecodePIL(path);
    }
    const std::string sizeFile = path + ".size.txt";
    if (Run("identify -format '%w %h' '" + path + "[" + std::to_string(frame) + "]' > '" + sizeFile +
            "' 2>/dev/null") != 0) {
        return {};
    }
    std::ifstream sizeIn(sizeFile);
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    sizeIn >> w >> h;
    const std::string raw = path + ".ref.rgba";
    if (Run("convert '" + path + "[" + std::to_string(frame) + "]' -depth 8 'rgba:" + raw + "' 2>/dev/null") != 0) {
        return {};
    }
    const std::vector<std::uint8_t> bytes = ReadBytes(raw);
    Image image(w, h);
    if (image.isEmpty() || bytes.size() != image.memorySize()) {
        return {};
    }
    std::memcpy(image.data(), bytes.data(), bytes.size());
    return image;
}

// The raw reference written beside a fixture by the fixture script.
inline Image FixtureReference(const std::string& name) { return ReferenceDecode(Fixture(name)); }

inline Image MakeOpaque(Image image) {
    for (Color& c : image) {
        c.a = 255;
    }
    return image;
}

// Largest difference of any byte; -1 when the sizes differ.
inline int MaxDifference(const Image& a, const Image& b, bool withAlpha = true) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return -1;
    }
    int worst = 0;
    const std::uint8_t* pa = a.dataAsByte();
    const std::uint8_t* pb = b.dataAsByte();
    for (std::size_t i = 0; i < a.memorySize(); ++i) {
        if (!withAlpha && i % 4 == 3) {
            continue;
        }
        worst = std::max(worst, std::abs(pa[i] - pb[i]));
    }
    return worst;
}

// Peak signal-to-noise ratio over r, g and b in decibels (infinity for identical pictures).
inline double PSNR(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.isEmpty()) {
        return 0.0;
    }
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.pixelCount(); ++i) {
        const Color ca = a.data()[i];
        const Color cb = b.data()[i];
        for (int d : {ca.r - cb.r, ca.g - cb.g, ca.b - cb.b}) {
            sum += static_cast<double>(d) * d;
            ++n;
        }
    }
    if (sum == 0.0) {
        return INFINITY;
    }
    return 10.0 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(n)));
}

inline Image Pattern(std::uint32_t w, std::uint32_t h, bool alpha) {
    Image image(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            image[y][x] =
                Color(static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(y * 53 + 7),
                      static_cast<std::uint8_t>((x ^ y) * 29), alpha ? static_cast<std::uint8_t>((x + y) * 40) : 255);
        }
    }
    return image;
}

} // namespace orb::test

namespace orb::test {

// A smooth picture (gradients), as lossy coders are meant for.
inline Image Smooth(std::uint32_t w, std::uint32_t h, bool alpha) {
    Image image(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            image[y][x] = Color(static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                                static_cast<std::uint8_t>(128 + (x + y) % 64),
                                alpha ? static_cast<std::uint8_t>(255 - x * 100 / w) : 255);
        }
    }
    return image;
}

} // namespace orb::test
