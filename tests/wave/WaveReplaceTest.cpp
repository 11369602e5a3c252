// The WAV and Ogg writers put a file in place whole: a failed save leaves what was there.

#include <gtest/gtest.h>

#include <filesystem>

#include "Orbel/FileSystem.hpp"
#include "Orbel/Wave.hpp"
#include "WaveTestSupport.hpp"
#include "filesystem/ChildProcess.hpp"

using namespace wavetest;
using orb::Wave;

namespace {

// Stands for the earlier file. It need not be a real sound, as it is only compared byte for byte.
const Bytes OldSound = {'o', 'l', 'd'};

Wave Noise(std::size_t count, uint32_t rate) {
    Wave wave(count, rate);
    // A fixed start value gives the same noise on each run; the unsigned arithmetic wraps by
    // definition. Noise compresses badly, which keeps the Ogg file large too.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        wave[i].left = static_cast<int16_t>(state >> 16);
        wave[i].right = static_cast<int16_t>(state >> 8);
    }
    return wave;
}

TEST(WaveReplace, FullDiskKeepsTheOldFileForEachWriter) {
    for (const char* name : {"a.wav", "a.ogg"}) {
        TempFolder folder;
        WriteBytes(folder.file(name), OldSound);
        const Wave wave = Noise(200000, 44100);
        // As WAV the wave takes 800044 bytes, far above the limit of 32768, so writing breaks off
        // midway.
        const int result = orbtest::RunInChild({.fileSizeLimit = 32 * 1024}, [&] {
            // The child's result: 0 saved, 1 failed with a reason, 2 failed without one. The
            // reason is read in the process where save() ran.
            return wave.save(folder.wfile(name)) ? 0 : (orb::FileSystem::LastSaveError().empty() ? 2 : 1);
        });
        EXPECT_EQ(result, 1) << name;
        EXPECT_EQ(ReadBytes(folder.file(name)), OldSound) << name;
        // Only the old file may be in the folder; a leftover temporary file would make the count
        // 2.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("")), {}), 1) << name;
    }
}

TEST(WaveReplace, OggEncoderThatRefusesTheRateLeavesNoFile) {
    TempFolder folder;
    const Wave wave = Noise(1000, 0); // no encoder takes a rate of 0
    EXPECT_FALSE(wave.save(folder.wfile("new.ogg")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("new.ogg")));
    EXPECT_FALSE(orb::FileSystem::LastSaveError().empty());
    WriteBytes(folder.file("old.ogg"), OldSound);
    EXPECT_FALSE(wave.save(folder.wfile("old.ogg")));
    EXPECT_EQ(ReadBytes(folder.file("old.ogg")), OldSound);
}

} // namespace

namespace {

// Names that are not UTF-8: written under their own bytes and read back.
TEST(WavePaths, FolderAndFileNamesThatAreNotUtf8) {
    for (const char* name : {"caf\xE9.wav", "\x83\x65\x83\x58.ogg"}) {
        TempFolder folder;
        // Bytes such as 0xE9 followed by a plain letter are not valid UTF-8, so the folder name
        // needs the same care as the file name.
        const std::string sub = folder.file("d\xE9j\xE0");
        std::filesystem::create_directories(sub);
        const std::string bytes = sub + "/" + name;
        const std::wstring path = orb::NarrowToWide(bytes);
        const Wave wave = Noise(4000, 22050);
        ASSERT_TRUE(wave.save(path)) << name;
        // Looked up by the original bytes, so the trip through the wide string must not have
        // changed the name.
        EXPECT_TRUE(std::filesystem::is_regular_file(bytes)) << name;
        const Wave back = Wave::load(path);
        // Length and rate only, because the Ogg case does not keep the samples exactly.
        EXPECT_EQ(back.size(), wave.size()) << name;
        EXPECT_EQ(back.samplingRate(), 22050u) << name;
    }
}

} // namespace
