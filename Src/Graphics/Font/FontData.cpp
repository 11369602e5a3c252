/*
 * Builds font records: checks the limits, opens the face and sizes the atlas layout. A failure
 * gives a record with success false, not a null pointer.
 */
#include "Graphics/Font/FontData.hpp"

#include "Orbel/Log.hpp"
#include "Text/Unicode.hpp"

namespace orb {

namespace {
constexpr std::size_t MaxNameLength = 31;
constexpr std::int32_t MinSize = 1;
constexpr std::int32_t MaxSize = 128;
} // namespace

FontData::FontData() { clearGlyphs(); }

void FontData::clearGlyphs() {
    // A new map rather than clear(), so a bucket array grown for many glyphs is given back too.
    glyphs = std::unordered_map<char32_t, GlyphInfo>(8);
    glyphs.max_load_factor(1.0f);
}

std::shared_ptr<FontData> FontData::Build(const std::wstring& name, std::int32_t size, const std::wstring& file) {
    auto font = std::make_shared<FontData>();
    if (name.size() > MaxNameLength) {
        Log(LogLevel::Fail, L"フォントの名前が長すぎるため、Font の作成に失敗しました。");
        return font;
    }
    if (size < MinSize || size > MaxSize) {
        Log(LogLevel::Fail, L"Font のサイズは 1 以上 128 以下にしてください。");
        return font;
    }
    // The requested height is the cell height, twice the size.
    font->face = platform::GlyphFace::open(unicode::ToUtf8(name), 2 * size, unicode::ToUtf8(file));
    if (!font->face) {
        return font;
    }
    font->metrics = font->face->metrics();
    font->layout = FontAtlasLayout(FontAtlasLayout::InitialHeight(size));
    font->name = name;
    font->size = size;
    // Set last, so each early return above leaves it false and the face and metrics are ready
    // wherever it is true.
    font->success = true;
    return font;
}

} // namespace orb
