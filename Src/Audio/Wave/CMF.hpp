#pragma once

#include "Audio/Wave/IOrbelMF.hpp"

namespace orb {

// AAC / WMA decoding and MP3 / AAC / WMA encoding. No such codecs exist on this platform:
// `init` reports them missing, and every load or save fails with a log entry.
class CMF final : public IOrbelMF {
public:
    CMF() = default;
    ~CMF() override = default;

    bool init() override;
    Wave load(const std::wstring& path) override;
    bool save(const std::wstring& path, const Wave& wave, AudioFormat format) override;
};

} // namespace orb
