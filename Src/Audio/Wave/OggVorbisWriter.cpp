/*
 * Encodes a wave into an Ogg Vorbis file. Blocks of samples go through libvorbis, which turns them
 * into packets; the Ogg stream gathers the packets into pages, and the pages are written to a
 * ReplacingFile. The calls must keep their order: set-up, headers, sample blocks, an empty block
 * that marks the end, then the commit. A failure at one step skips the rest, including the commit.
 */
#include "Audio/Wave/OggVorbisWriter.hpp"

#include <algorithm>
#include <cstdio>
#include <random>

#include <vorbis/vorbisenc.h>

#include "FileSystem/ReplacingFile.hpp"
#include "FileSystem/SaveError.hpp"
#include "Orbel/Log.hpp"

namespace orb {

namespace {

constexpr std::size_t kBlockSamples = 4096;

// The encoder's state, released in reverse order of set-up whatever happens.
class VorbisEncoder {
public:
    // These two structures are initialised unconditionally, so the destructor can clear them even
    // when `setUp` was never called or failed.
    VorbisEncoder() {
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
    }
    ~VorbisEncoder() {
        if (m_streamReady)
            ogg_stream_clear(&m_stream);
        if (m_blockReady)
            vorbis_block_clear(&m_block);
        if (m_dspReady)
            vorbis_dsp_clear(&m_dsp);
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    // A copy would make two destructors release the same library allocations, and the copied state
    // would still point into the first object.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool setUp(uint32_t rate, float quality, int serial) {
        // The upper bound keeps the cast to `long` from going negative where `long` has 32 bits.
        if (rate == 0 || rate > 0x7FFFFFFFu ||
            vorbis_encode_init_vbr(&m_info, 2, static_cast<long>(rate), quality) != 0) {
            return false;
        }
        vorbis_comment_add_tag(&m_comment, "ENCODER", "");
        if (vorbis_analysis_init(&m_dsp, &m_info) != 0)
            return false;
        // Each ready flag is set right after its own step succeeds, so a failure half-way leaves
        // the destructor clearing just what was set up.
        m_dspReady = true;
        if (vorbis_block_init(&m_dsp, &m_block) != 0)
            return false;
        m_blockReady = true;
        if (ogg_stream_init(&m_stream, serial) != 0)
            return false;
        m_streamReady = true;
        return true;
    }

    bool writeHeaders(ReplacingFile& out) {
        ogg_packet identification, comment, codebooks;
        if (vorbis_analysis_headerout(&m_dsp, &m_comment, &identification, &comment, &codebooks) != 0) {
            return false;
        }
        ogg_stream_packetin(&m_stream, &identification);
        ogg_stream_packetin(&m_stream, &comment);
        ogg_stream_packetin(&m_stream, &codebooks);
        ogg_page page;
        // Flushing, unlike `ogg_stream_pageout`, forces out pages that are not full. Vorbis in Ogg
        // needs this, as audio data must begin on a fresh page after the headers.
        while (ogg_stream_flush(&m_stream, &page) != 0) {
            if (!writePage(out, page))
                return false;
        }
        return true;
    }

    // Hands `count` samples to the encoder (0 marks the end of input), then writes out every
    // page that is complete.
    bool encode(ReplacingFile& out, const WaveSample* samples, std::size_t count) {
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(count));
            // Maps 16-bit values to the encoder's float range: -32768 becomes -1.0 and 16384
            // becomes 0.5.
            constexpr float kScale = 1.0f / 32768.0f;
            for (std::size_t i = 0; i < count; ++i) {
                buffer[0][i] = samples[i].left * kScale;
                buffer[1][i] = samples[i].right * kScale;
            }
        }
        vorbis_analysis_wrote(&m_dsp, static_cast<int>(count));
        // The encoder buffers input, so one call may yield no block at all or several.
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            // No packet is taken here, because the bitrate manager hands the packets out in the
            // loop below.
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet) == 1) {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (!m_ended && ogg_stream_pageout(&m_stream, &page) != 0) {
                    if (!writePage(out, page))
                        return false;
                    // Once the end-of-stream page is written, the flag stops further page output.
                    m_ended = ogg_page_eos(&page) != 0;
                }
            }
        }
        return true;
    }

    // True once the page marked as end of stream has been written; `WriteOggVorbis` requires this
    // before it commits.
    bool ended() const { return m_ended; }

private:
    static bool writePage(ReplacingFile& out, const ogg_page& page) {
        return out.write(page.header, static_cast<std::size_t>(page.header_len)) &&
            out.write(page.body, static_cast<std::size_t>(page.body_len));
    }

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
    bool m_dspReady = false;
    bool m_blockReady = false;
    bool m_streamReady = false;
    bool m_ended = false;
};

int RandomSerial() {
    // Ogg tells logical streams apart by serial number, so a random one makes a clash unlikely
    // when files are chained or multiplexed.
    std::random_device device;
    std::uniform_int_distribution<int> serial(0, 0x7FFFFFFF);
    return serial(device);
}

} // namespace

bool WriteOggVorbis(const std::wstring& path, const Wave& wave, int quality) {
    quality = std::clamp(quality, 0, 100);
    // The encoder is set up before the file is touched: a rate it refuses leaves nothing behind.
    VorbisEncoder encoder;
    // Quality 80 becomes 0.8 and 100 becomes 1.0, while 0 selects -0.1, the lowest setting
    // libvorbis accepts.
    const float q = quality == 0 ? -0.1f : static_cast<float>(quality) / 100.0f;
    if (!encoder.setUp(wave.samplingRate(), q, RandomSerial())) {
        Log(LogLevel::Fail, L"Wave::save(\"", path, L"\"): Ogg Vorbis エンコーダーの初期化に失敗しました。");
        SetLastSaveError(L"Ogg Vorbis エンコーダーの初期化に失敗しました");
        return false;
    }
    ReplacingFile out;
    if (!out.open(path)) {
        return false;
    }
    bool ok = encoder.writeHeaders(out);
    for (std::size_t done = 0; ok && done < wave.size();) {
        // A wave of 10000 samples goes in as blocks of 4096, 4096 and 1808; an empty wave skips
        // the loop and gets only headers and the end mark.
        const std::size_t count = std::min(kBlockSamples, wave.size() - done);
        ok = encoder.encode(out, wave.data() + done, count);
        done += count;
    }
    ok = ok && encoder.encode(out, nullptr, 0) && encoder.ended();
    // A replacement that is not committed is dropped with `out`.
    return ok && out.commit();
}

} // namespace orb
