/*
 * Turns a family name or a font file into a face scaled to a cell height, and renders its
 * characters as coverage bitmaps. GlyphFace::open takes the file it is given or asks fontconfig
 * for one, opens it with FreeType and hands it over once scaling has succeeded. Rendering then
 * goes through a one-character cache, so asking for a size and then for the pixels renders once.
 * Fonts registered from a file join fontconfig's current configuration, the same one that family
 * matching searches, so registration has to come before the open that names the family.
 */
#include "Platform/Glyphs.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace orb::platform {
namespace {

// One FreeType library for the process, kept alive by every face opened from it.
class Library {
public:
    Library() {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
        }
    }
    ~Library() {
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    FT_Library get() const { return m_library; }

    // Holds just a weak reference: the library closes with its last user, and the next call starts
    // a new one. The mutex keeps two simultaneous first calls from creating two libraries.
    static std::shared_ptr<Library> Shared() {
        static std::mutex mutex;
        static std::weak_ptr<Library> current;
        std::lock_guard lock(mutex);
        auto library = current.lock();
        if (!library) {
            library = std::make_shared<Library>();
            // Returns before the weak reference is set, so a later call tries again.
            if (library->get() == nullptr) {
                return nullptr;
            }
            current = library;
        }
        return library;
    }

private:
    FT_Library m_library = nullptr;
};

// The static runs FcInit once per process; a failure is remembered and not retried.
bool InitFontconfig() {
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when FreeType reads the file as a scalable font.
bool IsScalableFont(const std::string& path) {
    // With no face open, this library lives just for the check and closes on return, after the
    // face.
    auto library = Library::Shared();
    if (!library) {
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library->get(), path.c_str(), 0, &face) != 0) {
        return false;
    }
    const bool scalable = FT_IS_SCALABLE(face);
    FT_Done_Face(face);
    return scalable;
}

// The file and face index fontconfig picks for a family name.
bool MatchFamily(const std::string& family, std::string& file, int& index, std::string& resolvedFamily) {
    if (!InitFontconfig()) {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return false;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The engine's texts are Japanese: when the family is not installed, substitute a face
    // that covers Japanese.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must precede FcFontMatch: the first applies the configuration's rules,
    // the second fills in the properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    bool found = false;
    FcChar8* matchedFile = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch && matchedFile != nullptr) {
        // The strings belong to the match pattern, so they are copied before it is destroyed.
        file = reinterpret_cast<const char*>(matchedFile);
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcChar8* matchedFamily = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
            resolvedFamily = reinterpret_cast<const char*>(matchedFamily);
        }
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}

// With 16 as the top level, grey 7 gives (112 + 127) / 255 = 0, grey 8 gives 255 / 255 = 1, and
// 255 gives 16.
std::uint8_t Quantise(unsigned grey) {
    // 0..255 to the 17 levels 0..16, rounding to the nearest level.
    return static_cast<std::uint8_t>((grey * MaxCoverage + 127u) / 255u);
}

// Owns its FT_Face and shares the library. The destructor body releases the face before the
// members go, so the library outlives it. Rendering overwrites the face's glyph slot and the cache
// without a lock, so calls to glyph() on one face must not overlap.
class FreeTypeFace final : public GlyphFace {
public:
    FreeTypeFace(std::shared_ptr<Library> library, FT_Face face, std::string family, std::string file)
        : m_library(std::move(library)), m_face(face), m_family(std::move(family)), m_file(std::move(file)) {}

    ~FreeTypeFace() override { FT_Done_Face(m_face); }

    // Fits ascent plus descent, not the em square, to the cell height. With 1000 units per em,
    // ascent 900, descent 300 and a cell of 24, one unit is 0.02 pixels: the em becomes 20 pixels
    // (1280 in 26.6 fixed point), ascent 18 and descent 6.
    bool scale(std::int32_t cellHeight) {
        long winAscent = 0;
        long winDescent = 0;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
        // FreeType marks a missing OS/2 table with version 0xFFFF; the face's general ascender and
        // descender serve instead.
        if (os2 != nullptr && os2->version != 0xFFFFu && os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        } else {
            winAscent = m_face->ascender;
            // FreeType's descender is normally negative, below the baseline, while winDescent
            // counts downwards as positive.
            winDescent = -m_face->descender;
        }
        const long design = winAscent + winDescent;
        if (design <= 0 || m_face->units_per_EM == 0) {
            return false;
        }
        const double pixelsPerUnit = static_cast<double>(cellHeight) / static_cast<double>(design);
        const auto ppem26 = static_cast<FT_F26Dot6>(std::llround(pixelsPerUnit * m_face->units_per_EM * 64.0));
        // At 72 dpi a point is a pixel, so the size is in 1/64 pixel; width 0 means the same as
        // the height.
        if (ppem26 <= 0 || FT_Set_Char_Size(m_face, 0, ppem26, 72, 72) != 0) {
            return false;
        }
        m_metrics.ascent = static_cast<std::int32_t>(std::lround(winAscent * pixelsPerUnit));
        m_metrics.descent = static_cast<std::int32_t>(std::lround(winDescent * pixelsPerUnit));
        // The sum of two rounded parts can differ from the cell height: 10.5 + 10.5 in a cell of
        // 21 becomes 11 + 11 = 22.
        m_metrics.height = m_metrics.ascent + m_metrics.descent;
        if (os2 != nullptr && os2->version != 0xFFFFu) {
            m_metrics.averageCharWidth = static_cast<std::int32_t>(std::lround(os2->xAvgCharWidth * pixelsPerUnit));
        }
        // Rounds 26.6 fixed point to whole pixels: 1000 (15.625) gives 1032 >> 6 = 16.
        m_metrics.maxCharWidth = static_cast<std::int32_t>((m_face->size->metrics.max_advance + 32) >> 6);
        return true;
    }

    const FaceMetrics& metrics() const override { return m_metrics; }
    const std::string& resolvedFamily() const override { return m_family; }
    const std::string& resolvedFile() const override { return m_file; }

    bool hasGlyph(char32_t codePoint) const override { return FT_Get_Char_Index(m_face, codePoint) != 0; }

    // Returns the bitmap's size in bytes, 0 for a blank glyph, or -1 on failure with the metrics
    // cleared. A null or too small buffer is left untouched but the size is still returned, so a
    // caller can ask first and allocate after.
    std::int64_t glyph(char32_t codePoint, GlyphMetrics& metrics, std::uint8_t* buffer,
                       std::size_t bufferSize) override {
        if (!m_lastValid || m_lastCodePoint != codePoint) {
            // Cleared first because a failing rasterise() may already have overwritten the cached
            // metrics and bitmap.
            m_lastValid = false;
            if (!rasterise(codePoint)) {
                metrics = {};
                return -1;
            }
            m_lastCodePoint = codePoint;
            m_lastValid = true;
        }
        metrics = m_lastMetrics;
        if (buffer != nullptr && bufferSize >= m_lastBitmap.size() && !m_lastBitmap.empty()) {
            std::memcpy(buffer, m_lastBitmap.data(), m_lastBitmap.size());
        }
        return static_cast<std::int64_t>(m_lastBitmap.size());
    }

private:
    bool rasterise(char32_t codePoint) {
        // An unmapped character has index 0, the font's missing-glyph shape, which is rendered
        // like another glyph; hasGlyph() tells the two apart.
        const FT_UInt index = FT_Get_Char_Index(m_face, codePoint);
        if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
            return false;
        }
        FT_GlyphSlot slot = m_face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return false;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        m_lastMetrics.blackBoxX = bitmap.width;
        m_lastMetrics.blackBoxY = bitmap.rows;
        m_lastMetrics.originX = slot->bitmap_left;
        m_lastMetrics.originY = slot->bitmap_top;
        m_lastMetrics.cellIncX = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
        m_lastMetrics.cellIncY = static_cast<std::int32_t>((slot->advance.y + 32) >> 6);
        m_lastBitmap.clear();
        if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.buffer == nullptr) {
            // A blank glyph such as a space succeeds with an empty bitmap; its advance is already
            // in the metrics.
            return true;
        }
        // Rows are padded to a multiple of four bytes: a width of 5 takes 8, the padding staying
        // zero.
        const std::size_t rowBytes = (bitmap.width + 3u) & ~3u;
        m_lastBitmap.assign(rowBytes * bitmap.rows, 0);
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            // The pitch is signed; an unsigned product would wrap if it were negative.
            const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            std::uint8_t* dst = m_lastBitmap.data() + y * rowBytes;
            for (unsigned x = 0; x < bitmap.width; ++x) {
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                    // Eight pixels to a byte, leftmost in the highest bit: x = 10 reads bit 5 of
                    // byte 1.
                    dst[x] = ((src[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? MaxCoverage : 0;
                } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1u : 255u;
                    // Other grey ranges are stretched to 0..255 first: 5 of 15 becomes 85, then
                    // level 5.
                    dst[x] = Quantise(levels == 255u ? src[x] : src[x] * 255u / levels);
                } else {
                    return false;
                }
            }
        }
        return true;
    }

    std::shared_ptr<Library> m_library;
    FT_Face m_face;
    std::string m_family;
    std::string m_file;
    FaceMetrics m_metrics;
    bool m_lastValid = false;
    char32_t m_lastCodePoint = 0;
    GlyphMetrics m_lastMetrics;
    std::vector<std::uint8_t> m_lastBitmap;
};

} // namespace

bool RegisterFontFile(const std::string& file) {
    if (file.empty() || !IsRegularFile(file) || !IsScalableFont(file) || !InitFontconfig()) {
        return false;
    }
    // fontconfig keeps the path: make it absolute so a later change of directory does not lose it.
    char* absolute = ::realpath(file.c_str(), nullptr);
    if (absolute == nullptr) {
        return false;
    }
    const bool added = FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(absolute)) == FcTrue;
    // realpath allocated the string with malloc.
    std::free(absolute);
    return added;
}

// A file path takes precedence: the family name is then ignored and face 0 is opened. Failures
// return null.
std::unique_ptr<GlyphFace> GlyphFace::open(const std::string& familyName, std::int32_t cellHeight,
                                           const std::string& filePath) {
    if (cellHeight <= 0) {
        return nullptr;
    }
    auto library = Library::Shared();
    if (!library) {
        return nullptr;
    }
    std::string file;
    int index = 0;
    std::string family;
    if (!filePath.empty()) {
        file = filePath;
    } else if (!MatchFamily(familyName, file, index, family)) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library->get(), file.c_str(), index, &face) != 0) {
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    if (family.empty() && face->family_name != nullptr) {
        family = face->family_name;
    }
    // From here the object owns the face, so a failed scale() releases it through the destructor.
    auto result = std::make_unique<FreeTypeFace>(std::move(library), face, std::move(family), file);
    if (!result->scale(cellHeight)) {
        return nullptr;
    }
    return result;
}

} // namespace orb::platform
