// The BMP and TGA readers over the variants of each format: every fixture in tests/image/readers/
// against the reference beside it, an independent decoder's pixels of the same file (or of a twin
// holding the same picture in a layout that decoder reads), saved as PNG by
// tests/image/make_reader_fixtures.py, which also says how each fixture was made.

#include "ImageTestSupport.hpp"

#include "Image/Codecs/CodecSupport.hpp"

using namespace orb;
using namespace orb::test;

namespace {

std::string ReaderFixture(const std::string& name) {
    return std::string(ORB_SOURCE_DIR) + "/tests/image/readers/" + name;
}

struct VariantCase {
    const char* file;
    // Largest byte difference allowed (0: exact). Channels of fewer than 8 bits are widened here by
    // repeating their high bits; ImageMagick fills the low bits of a 4-bit channel with zeros (a
    // difference of up to 15), PIL scales 5 bits by 255 / 31 rounding down (up to 1), and
    // ImageMagick scales 10 bits to 8 with rounding where the reader keeps the top 8 (up to 1).
    int tolerance;
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.file; }

class ReaderVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(ReaderVariants, DecodesLikeTheIndependentDecoder) {
    const VariantCase& c = GetParam();
    const std::string name = c.file;
    const std::vector<std::uint8_t> bytes = ReadBytes(ReaderFixture(name));
    ASSERT_FALSE(bytes.empty()) << name;
    const bool bmp = name.ends_with(".bmp");
    const Image ours = bmp ? codec::DecodeBMP(bytes) : codec::DecodeTGA(bytes);
    const Image reference = codec::DecodePNG(ReadBytes(ReaderFixture(name + ".ref.png")));
    ASSERT_FALSE(reference.isEmpty()) << name;
    ASSERT_FALSE(ours.isEmpty()) << name;
    ASSERT_EQ(ours.width(), reference.width()) << name;
    ASSERT_EQ(ours.height(), reference.height()) << name;
    int worst = 0;
    for (std::uint32_t y = 0; y < ours.height(); ++y) {
        for (std::uint32_t x = 0; x < ours.width(); ++x) {
            const Color a = ours[y][x];
            const Color b = reference[y][x];
            const int d =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            EXPECT_LE(d, c.tolerance) << name << " at " << x << "," << y << ": ours " << int(a.r) << " " << int(a.g)
                                      << " " << int(a.b) << " " << int(a.a) << ", reference " << int(b.r) << " "
                                      << int(b.g) << " " << int(b.b) << " " << int(b.a);
            worst = std::max(worst, d);
            if (d > c.tolerance) {
                return; // one pixel tells enough
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bmp, ReaderVariants,
    ::testing::Values(VariantCase{"core-8bit.bmp", 0}, VariantCase{"core-24bit.bmp", 0},
                      VariantCase{"core-4bit-3byte-palette.bmp", 0}, VariantCase{"os2-16-8bit.bmp", 0},
                      VariantCase{"os2-64-4bit.bmp", 0}, VariantCase{"info-1bit.bmp", 0},
                      VariantCase{"info-2bit.bmp", 0}, VariantCase{"info-4bit.bmp", 0},
                      VariantCase{"info-4bit-short-palette.bmp", 0}, VariantCase{"info-4bit-topdown.bmp", 0},
                      VariantCase{"info-24bit-topdown-gap.bmp", 0}, VariantCase{"info-16bit-555.bmp", 0},
                      VariantCase{"info-16bit-bitfields-565.bmp", 0},
                      VariantCase{"info-16bit-alphabitfields-4444.bmp", 15}, VariantCase{"info-rle4.bmp", 0},
                      VariantCase{"info-rle8.bmp", 0}, VariantCase{"info-rle8-im.bmp", 0},
                      VariantCase{"pil-1bit.bmp", 0}, VariantCase{"pil-8bit.bmp", 0},
                      VariantCase{"v2-32bit-high-masks.bmp", 0}, VariantCase{"v3-32bit-rgba.bmp", 0},
                      VariantCase{"v4-16bit-bgr565-topdown.bmp", 0}, VariantCase{"v4-32bit-plain.bmp", 0},
                      VariantCase{"v5-4bit.bmp", 0}, VariantCase{"v5-16bit-565.bmp", 0},
                      VariantCase{"v5-16bit-1555.bmp", 0}, VariantCase{"v5-16bit-4444.bmp", 15},
                      VariantCase{"v5-32bit-alpha.bmp", 0}, VariantCase{"v5-32bit-10-10-10.bmp", 1}));

INSTANTIATE_TEST_SUITE_P(
    Tga, ReaderVariants,
    ::testing::Values(VariantCase{"im-type1.tga", 0}, VariantCase{"im-type9.tga", 0}, VariantCase{"im-type3.tga", 0},
                      VariantCase{"im-type11.tga", 0}, VariantCase{"pil-type1.tga", 0}, VariantCase{"pil-type9.tga", 0},
                      VariantCase{"pil-type3.tga", 0}, VariantCase{"pil-type11.tga", 0},
                      VariantCase{"pil-type10-24bit.tga", 0}, VariantCase{"pil-type2-32bit.tga", 0},
                      VariantCase{"tga-15bit.tga", 1}, VariantCase{"tga-16bit-no-alpha.tga", 1},
                      VariantCase{"tga-16bit-alpha.tga", 1}, VariantCase{"tga-type1-first-entry.tga", 1},
                      VariantCase{"tga-type9-24bit-map.tga", 0}, VariantCase{"tga-type2-with-map.tga", 0},
                      VariantCase{"tga-bottom-left.tga", 0}, VariantCase{"tga-bottom-right.tga", 0},
                      VariantCase{"tga-top-left.tga", 0}, VariantCase{"tga-top-right.tga", 0},
                      VariantCase{"tga-top-left-rle.tga", 0}, VariantCase{"tga-top-right-rle.tga", 0},
                      VariantCase{"tga-type3-left-to-right.tga", 0}, VariantCase{"tga-type3-right-to-left.tga", 0}));

} // namespace

namespace {

// A one-pixel 40-byte-header BMP with alpha bit fields: the four masks after the header, then the
// pixel word.
std::vector<std::uint8_t> BitFieldPixel(int bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a,
                                        std::uint32_t word) {
    std::vector<std::uint8_t> file(14 + 40 + 16 + 4, 0);
    auto put = [&file](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put(10, 14 + 40 + 16);
    put(14, 40);
    put(18, 1);
    put(22, 1);
    file[26] = 1;
    file[28] = static_cast<std::uint8_t>(bits);
    put(30, 6);
    put(54, r);
    put(58, g);
    put(62, b);
    put(66, a);
    put(70, word);
    return file;
}

} // namespace

// Channels narrower than 8 bits repeat their bits from the top; wider ones keep their top 8.
TEST(BmpBitFields, ChannelsWidenedByRepeatingTheirHighBits) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        Color expected;
    };
    const std::vector<Case> cases = {
        {"5-5-5-1 white", BitFieldPixel(16, 0x7C00, 0x3E0, 0x1F, 0x8000, 0xFFFF), Color(255, 255, 255, 255)},
        {"5-5-5-1 16 of 31, alpha bit clear", BitFieldPixel(16, 0x7C00, 0x3E0, 0x1F, 0x8000, 0x4210),
         Color(132, 132, 132, 0)},
        {"1-2-3 bits", BitFieldPixel(16, 0x20, 0x18, 0x7, 0, 0x20 | 0x08 | 0x5), Color(255, 85, 182, 255)},
        {"4-bit channels", BitFieldPixel(16, 0xF000, 0xF00, 0xF0, 0xF, 0xA5C3), Color(0xAA, 0x55, 0xCC, 0x33)},
        {"10-bit channels",
         BitFieldPixel(32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000, 0xFFF00000u | (0x201u << 10) | 0x1FF),
         Color(255, 128, 127, 255)},
        {"no green mask", BitFieldPixel(32, 0xFF0000, 0, 0xFF, 0, 0x00123456), Color(0x12, 0, 0x56, 255)},
    };
    for (const Case& c : cases) {
        const Image image = codec::DecodeBMP(c.file);
        ASSERT_EQ(image.width(), 1u) << c.what;
        EXPECT_EQ(image[0][0], c.expected) << c.what;
    }
    EXPECT_TRUE(codec::DecodeBMP(BitFieldPixel(16, 0x7C00, 0x3E0, 0x15, 0, 0)).isEmpty()) << "mask with a gap";
}
