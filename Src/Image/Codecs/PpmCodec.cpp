// PPM in its plain-text form "P3": reading with comment lines before the size and maximum-value
// lines, any maximum value 1..255; writing with maximum value 255, one pixel per line.

#include "Image/Codecs/CodecSupport.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace orb::codec {

namespace {

constexpr std::int64_t MaxSide = 8192;

// Reads text the way the C line and number readers would over a file.
class TextCursor {
public:
    explicit TextCursor(ByteView bytes) : m_bytes(bytes) {}

    // One line of at most `limit` characters, with its line feed when it fits (fgets with a
    // buffer of limit + 1). False at the end of the data.
    bool readLine(std::size_t limit, std::string& line) {
        line.clear();
        if (m_pos >= m_bytes.size) {
            return false;
        }
        while (m_pos < m_bytes.size && line.size() < limit) {
            const char c = static_cast<char>(m_bytes.data[m_pos++]);
            line.push_back(c);
            if (c == '\n') {
                break;
            }
        }
        return true;
    }

    // One decimal integer after optional white space ("%d"); false when none is there.
    bool readInt(std::int64_t& value) {
        while (m_pos < m_bytes.size && IsSpace(m_bytes.data[m_pos])) {
            ++m_pos;
        }
        return ParseInt(m_bytes, m_pos, value);
    }

    static bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // Parses [sign]digits at `pos`, saturating at the int range; advances `pos` on success.
    static bool ParseInt(ByteView bytes, std::size_t& pos, std::int64_t& value) {
        std::size_t p = pos;
        bool negative = false;
        if (p < bytes.size && (bytes.data[p] == '+' || bytes.data[p] == '-')) {
            negative = bytes.data[p] == '-';
            ++p;
        }
        const std::size_t digitsStart = p;
        std::int64_t v = 0;
        while (p < bytes.size && bytes.data[p] >= '0' && bytes.data[p] <= '9') {
            if (v <= std::numeric_limits<std::int32_t>::max()) {
                v = v * 10 + (bytes.data[p] - '0');
            }
            ++p;
        }
        if (p == digitsStart) {
            return false;
        }
        v = negative ? -v : v;
        if (v > std::numeric_limits<std::int32_t>::max()) {
            v = std::numeric_limits<std::int32_t>::max();
        } else if (v < std::numeric_limits<std::int32_t>::min()) {
            v = std::numeric_limits<std::int32_t>::min();
        }
        value = v;
        pos = p;
        return true;
    }

private:
    ByteView m_bytes;
    std::size_t m_pos = 0;
};

// Reads lines until one does not begin with "#" and parses `count` integers from it.
bool ReadHeaderLine(TextCursor& cursor, int count, std::int64_t* values) {
    std::string line;
    do {
        if (!cursor.readLine(254, line)) {
            return false;
        }
    } while (!line.empty() && line[0] == '#');
    const ByteView lineBytes(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        while (pos < lineBytes.size && TextCursor::IsSpace(lineBytes.data[pos])) {
            ++pos;
        }
        if (!TextCursor::ParseInt(lineBytes, pos, values[i])) {
            return false;
        }
    }
    return true;
}

// Low eight bits of a sample scaled into 0..255 by the factor 255 / maximum (single precision).
std::uint8_t ScaleSample(std::int64_t sample, float factor, bool unscaled) {
    if (unscaled) {
        return static_cast<std::uint8_t>(sample);
    }
    const float scaled = static_cast<float>(sample) * factor;
    const std::int64_t truncated = static_cast<std::int64_t>(scaled); // |scaled| < 2^40
    return static_cast<std::uint8_t>(truncated);
}

} // namespace

Image DecodePPM(ByteView bytes) {
    TextCursor cursor(bytes);
    std::string line;
    if (!cursor.readLine(255, line)) {
        return {};
    }
    std::int64_t size[2] = {0, 0};
    if (!ReadHeaderLine(cursor, 2, size)) {
        return {};
    }
    const std::int64_t width = size[0];
    const std::int64_t height = size[1];
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        return {};
    }
    std::int64_t maximum = 0;
    if (!ReadHeaderLine(cursor, 1, &maximum) || maximum < 1 || maximum > 255) {
        return {};
    }

    Image image;
    if (!AllocateImage(image, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return {};
    }
    // Samples missing from the file stay 0.

    const bool unscaled = maximum == 255;
    const float factor = 255.0f / static_cast<float>(maximum);
    Color* pixel = image.data();
    for (std::size_t i = 0, n = image.pixelCount(); i < n; ++i, ++pixel) {
        std::int64_t r = 0;
        std::int64_t g = 0;
        std::int64_t b = 0;
        if (!cursor.readInt(r) || !cursor.readInt(g) || !cursor.readInt(b)) {
            break;
        }
        *pixel = Color(ScaleSample(r, factor, unscaled), ScaleSample(g, factor, unscaled),
                       ScaleSample(b, factor, unscaled), 255);
    }
    return image;
}

Bytes EncodePPM(const Image& image) {
    const std::string header =
        "P3\n" + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n255\n";
    // The decimal text of every sample value, made once.
    struct Decimal {
        char digits[3];
        std::uint8_t length;
    };
    static const std::array<Decimal, 256> decimals = [] {
        std::array<Decimal, 256> table{};
        for (int v = 0; v < 256; ++v) {
            Decimal& d = table[static_cast<std::size_t>(v)];
            const std::string text = std::to_string(v);
            std::memcpy(d.digits, text.data(), text.size());
            d.length = static_cast<std::uint8_t>(text.size());
        }
        return table;
    }();
    // Lines are made in a small buffer that stays in the cache and appended to the output in
    // pieces: the output's memory is touched once ("rrr ggg bbb\n" is at most 12 bytes).
    Bytes out;
    out.reserve(header.size() + image.pixelCount() * 12);
    out.insert(out.end(), header.begin(), header.end());
    // The pointer is passed by value and returned: a byte written through a pointer kept in
    // memory could alias it, which would make every write reload it.
    const auto put = [](std::uint8_t* to, const Decimal& d, std::uint8_t separator) {
        std::memcpy(to, d.digits, 3); // room for three, the length says how many count
        to += d.length;
        *to = separator;
        return to + 1;
    };
    constexpr std::size_t PixelsPerPiece = 4096;
    std::uint8_t piece[PixelsPerPiece * 12 + 3];
    const Color* pixel = image.data();
    for (std::size_t first = 0, n = image.pixelCount(); first < n; first += PixelsPerPiece) {
        std::uint8_t* at = piece;
        for (std::size_t i = first, end = std::min(n, first + PixelsPerPiece); i < end; ++i) {
            const Color c = pixel[i];
            at = put(at, decimals[c.r], ' ');
            at = put(at, decimals[c.g], ' ');
            at = put(at, decimals[c.b], '\n');
        }
        out.insert(out.end(), piece, at);
    }
    return out;
}

} // namespace orb::codec
