/*
 * Passes MP3 loading on to the shared decoder, and registers the library credits only when a
 * decoder handle could be created.
 */
#include "Audio/Wave/CMP3.hpp"

#include "Audio/Wave/AudioLibraryCredits.hpp"
#include "Audio/Wave/Mp3Decoder.hpp"

namespace orb {

bool CMP3::init() {
    m_initialized = Mp3DecoderAvailable();
    if (m_initialized) {
        RegisterAudioLibraryCredits();
    }
    return m_initialized;
}

Wave CMP3::load(const std::wstring& path) { return DecodeMp3File(path); }

} // namespace orb
