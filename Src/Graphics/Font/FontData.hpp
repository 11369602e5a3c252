#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Graphics/Font/Layout/FontAtlasLayout.hpp"
#include "Orbel/Texture.hpp"
#include "Platform/Glyphs.hpp"

namespace orb {

// One cached glyph: where its bitmap lies in the atlas and how it is placed on a line.
struct GlyphInfo {
    std::int32_t atlasX = 0;
    std::int32_t atlasY = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t verticalOffset = 0; // ascent minus the glyph's origin y
    std::uint32_t byteSize = 0; // 0 when the glyph has no bitmap
    std::int32_t advance = 0;
    std::int32_t originX = 0;
};

// One font: its face at a size, the glyphs already rasterised and the atlas holding them.
struct FontData {
    std::unique_ptr<platform::GlyphFace> face;
    platform::FaceMetrics metrics;
    std::wstring name;
    std::int32_t size = 0;
    bool success = false;
    // Keyed by the full code point.
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    FontAtlasLayout layout{0};
    // An A8 texture, created on first use.
    Texture atlas;

    FontData();

    // Opens the face `name` (or the file `file` registered under that name) at the size, with
    // the limits and messages of font creation. Check `success`.
    static std::shared_ptr<FontData> Build(const std::wstring& name, std::int32_t size, const std::wstring& file);

    void clearGlyphs();
};

} // namespace orb
