/*
 * Declares the MP3 loader behind the interface; `load` works from the path alone, with no decoder
 * state kept between calls.
 */
#pragma once

#include "Audio/Wave/IOrbelMP3.hpp"

namespace orb {

// MP3 decoding through libmpg123.
class CMP3 final : public IOrbelMP3 {
public:
    CMP3() = default;
    ~CMP3() override = default;

    bool init() override;
    Wave load(const std::wstring& path) override;

private:
    bool m_initialized = false;
};

} // namespace orb
