/*
 * Chooses the codec that reads or writes a sound file. Loading goes by the file's first bytes and
 * turns to the extension only when they match no known signature. Saving goes by the requested
 * format, or by the extension when that is Unknown. MP3, AAC and WMA pass through two shared codec
 * pointers, with a temporary codec object used while a pointer is null.
 */
#include "Orbel/Wave.hpp"

#include <array>
#include <cstring>

#include "Audio/Wave/AudioCodecs.hpp"
#include "Audio/Wave/CMF.hpp"
#include "Audio/Wave/CMP3.hpp"
#include "Audio/Wave/FileByteSource.hpp"
#include "Audio/Wave/OggVorbisReader.hpp"
#include "Audio/Wave/OggVorbisWriter.hpp"
#include "Audio/Wave/WavReader.hpp"
#include "Audio/Wave/WavWriter.hpp"
#include "FileSystem/SaveError.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"

namespace orb {

namespace {

// The ASF header object identifier 75B22630-668E-11CF-A6D9-00AA0062CE6C as stored in a file.
constexpr std::array<uint8_t, 16> kAsfHeaderId = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                  0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

IOrbelMP3* g_mp3 = nullptr;
IOrbelMF* g_mf = nullptr;

// The MP3 and AAC / WMA codecs of the engine; stand-ins of the same kind when no engine runs
// (tools and tests).
Wave LoadMp3(const std::wstring& path) {
    if (IOrbelMP3* mp3 = g_mp3) {
        return mp3->load(path);
    }
    return CMP3{}.load(path);
}

Wave LoadWithSystemCodecs(const std::wstring& path) {
    if (IOrbelMF* mf = g_mf) {
        return mf->load(path);
    }
    return CMF{}.load(path);
}

bool SaveWithSystemCodecs(const std::wstring& path, const Wave& wave, AudioFormat format) {
    if (IOrbelMF* mf = g_mf) {
        return mf->save(path, wave, format);
    }
    return CMF{}.save(path, wave, format);
}

} // namespace

// Only the raw pointers are kept, so the caller has to reset them with null before the codecs are
// destroyed.
void InstallAudioCodecs(IOrbelMP3* mp3, IOrbelMF* mf) {
    g_mp3 = mp3;
    g_mf = mf;
}

AudioFormat AudioFormatFromExtension(const std::wstring& extension) {
    std::wstring lower = extension;
    // Folds ASCII letters only, so "WAV" matches "wav"; the extension is compared without a dot.
    for (wchar_t& c : lower) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    if (lower == L"wav")
        return AudioFormat::WAV;
    if (lower == L"ogg")
        return AudioFormat::OggVorbis;
    if (lower == L"mp3")
        return AudioFormat::MP3;
    if (lower == L"m4a")
        return AudioFormat::AAC;
    if (lower == L"wma")
        return AudioFormat::WMA;
    return AudioFormat::Unknown;
}

Wave::Wave(std::size_t count, uint32_t samplingRate) : m_samples(count), m_samplingRate(samplingRate) {}

Wave::Wave(std::vector<WaveSample> samples, uint32_t samplingRate)
    : m_samples(std::move(samples)), m_samplingRate(samplingRate) {}

double Wave::lengthSec() const noexcept {
    // 88200 samples at 44100 Hz give 2.0; a rate of zero gives 0.0 instead of a division by zero.
    return m_samplingRate == 0 ? 0.0 : static_cast<double>(m_samples.size()) / m_samplingRate;
}

Wave Wave::load(const std::wstring& path) {
    BinaryReader reader(path);
    if (!reader.isOpened()) {
        Log(LogLevel::Fail, L"Wave::load() : ファイル\"", path, L"\" を開けませんでした。");
        return {};
    }
    uint8_t head[16];
    // 16 bytes are needed to compare the whole ASF identifier, so a shorter file of any kind gives
    // an empty wave.
    if (reader.read(head, 16) != 16) {
        return {};
    }
    // The WAV parser must see the file from its RIFF tag, which the probe has already consumed.
    reader.setPosition(0);

    if (std::memcmp(head, "RIFF", 4) == 0) {
        FileByteSource source(reader);
        return ReadWav(source);
    }
    // The codecs below open the path themselves, so this handle is released first.
    reader.close();
    if (std::memcmp(head, "Ogg", 3) == 0) {
        return ReadOggVorbis(path);
    }
    if (std::memcmp(head, kAsfHeaderId.data(), kAsfHeaderId.size()) == 0) {
        return LoadWithSystemCodecs(path);
    }
    // Reached with no signature matched; a file named wav, ogg or wma is therefore not what its
    // name says and gives an empty wave.
    switch (AudioFormatFromExtension(FileSystem::Extension(path))) {
    case AudioFormat::MP3: return LoadMp3(path);
    case AudioFormat::AAC: return LoadWithSystemCodecs(path);
    default: return {};
    }
}

bool Wave::save(const std::wstring& path, AudioFormat format) const {
    // Clears the text of an earlier save, so that the check after the switch sees only what this
    // one reported.
    ClearLastSaveError();
    if (isEmpty()) {
        SetLastSaveError(L"空のサウンドは保存できません");
        return false;
    }
    if (format == AudioFormat::Unknown) {
        format = AudioFormatFromExtension(FileSystem::Extension(path));
    }
    bool saved;
    switch (format) {
    case AudioFormat::OggVorbis: saved = WriteOggVorbis(path, *this, kDefaultOggVorbisQuality); break;
    case AudioFormat::MP3:
    case AudioFormat::AAC:
    case AudioFormat::WMA: saved = SaveWithSystemCodecs(path, *this, format); break;
    // Covers WAV and also a format still Unknown after the extension lookup.
    default: saved = WriteWav(path, *this); break;
    }
    if (!saved && FileSystem::LastSaveError().empty()) {
        SetLastSaveError(L"サウンドをこの形式に変換できませんでした");
    }
    return saved;
}

} // namespace orb
