#pragma once

#include "Image/IOrbelGDIPlus.hpp"

namespace orb {

class CGDIPlus final : public IOrbelGDIPlus {
public:
    CGDIPlus() = default;
    // For tests: pretends that the TIFF or GIF library is missing.
    CGDIPlus(bool tiffAvailable, bool gifAvailable);
    ~CGDIPlus() override;

    bool init() override;
    Point getSize(const std::wstring& path) override;
    Image load(const std::wstring& path) override;
    bool saveTIFF(const std::wstring& path, const Image& image) override;
    bool saveGIF(const std::wstring& path, const Image& image) override;
    std::vector<std::uint8_t> encodeTIFF(const Image& image) override;
    std::vector<std::uint8_t> encodeGIF(const Image& image) override;
    bool loadFrames(const std::wstring& path, std::vector<Image>& images) override;
    bool saveAnimatedGIF(const std::wstring& path, const std::vector<Image>& images, std::uint32_t delayMs) override;

    bool canSaveTIFF() const { return m_tiffAvailable; }
    bool canSaveGIF() const { return m_gifAvailable; }

private:
    bool m_forceNoTIFF = false;
    bool m_forceNoGIF = false;
    // Until init runs, both libraries count as present (they are linked in).
    bool m_tiffAvailable = true;
    bool m_gifAvailable = true;
};

// The GDI+ subsystem that Image's GIF and TIFF reading and writing go through; the engine's
// start-up installs its own (null: a stand-alone one).
void InstallGdiPlus(IOrbelGDIPlus* gdiPlus);

} // namespace orb
