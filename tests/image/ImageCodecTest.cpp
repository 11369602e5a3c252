// Image files: every reader against ImageMagick's decoding of the same file, every writer read
// back by ImageMagick, the exact layouts the engine writes, hand-computed decoding rules,
// format detection, and the behaviour on damaged or hostile files.

#include "ImageTestSupport.hpp"

#include "Image/CGDIPlus.hpp"
#include "Image/Codecs/CodecSupport.hpp"
#include "Orbel/FileSystem.hpp"

#include <zlib.h>

using namespace orb;
using namespace orb::test;

namespace {

// Goes through Image::load, so the fixture tests cover format detection and dispatch as well as
// the decoder, unlike the tests that hand bytes straight to a codec::Decode function.
Image LoadFixture(const std::string& name) { return Image::load(Wide(Fixture(name))); }

// Little-endian, written in place: 8193 (0x2001) becomes 0x01, 0x20. The vector must already reach
// at + 1, since nothing is grown or checked, and bits above the sixteenth are dropped.
void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Little-endian and in place like PutU16. A negative value cast to unsigned keeps its two's
// complement bits, so -2 is stored as FE FF FF FF.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// A 40-byte-header BMP laid out by hand.
std::vector<std::uint8_t> BmpHeader(std::int32_t w, std::int32_t h, int bits, std::uint32_t offset,
                                    std::uint32_t coloursUsed = 0) {
    // 54 bytes are the 14-byte file header plus the 40-byte picture header. The file size at 2,
    // the compression at 30 and the pixel data size at 34 stay 0; a test that needs one of them
    // patches it afterwards.
    std::vector<std::uint8_t> b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 10, offset);
    PutU32(b, 14, 40);
    PutU32(b, 18, static_cast<std::uint32_t>(w));
    // The sign carries the row order: a positive height stores the bottom row first, a negative
    // one the top row first.
    PutU32(b, 22, static_cast<std::uint32_t>(h));
    PutU16(b, 26, 1);
    PutU16(b, 28, static_cast<std::uint32_t>(bits));
    // With 8 bits per pixel, 0 here stands for the full 256 entries, that is 1024 palette bytes;
    // any other value is the number of 4-byte entries that follow the header.
    PutU32(b, 46, coloursUsed);
    return b;
}

// Builds the 4-byte magic and the 124-byte header, so the offsets used below count from the start
// of the file. The flags, the row pitch and the green and alpha masks stay 0: the reader tests do
// without them, and the writer test fills them in before it compares.
std::vector<std::uint8_t> DdsHeader(std::uint32_t w, std::uint32_t h, const char* fourCC, std::uint32_t bits = 0,
                                    std::uint32_t redMask = 0, std::uint32_t blueMask = 0) {
    std::vector<std::uint8_t> b(128, 0);
    std::memcpy(b.data(), "DDS ", 4);
    PutU32(b, 4, 124);
    PutU32(b, 12, h);
    PutU32(b, 16, w);
    PutU32(b, 76, 32);
    // A null code leaves four zero bytes, which marks uncompressed pixels described by the bit
    // count and the masks. Exactly four bytes are copied, so a code with zero bytes inside it
    // arrives whole.
    if (fourCC) {
        std::memcpy(b.data() + 84, fourCC, 4);
    }
    PutU32(b, 88, bits);
    PutU32(b, 92, redMask);
    PutU32(b, 100, blueMask);
    return b;
}

// Eighteen bytes with no ID field and no colour map, so pixel data follows at once. Type 2 is
// plain true colour and type 10 its run-length form. Bit 5 of the descriptor puts the top row
// first; its low four bits give the number of alpha bits.
std::vector<std::uint8_t> TgaHeader(std::uint32_t w, std::uint32_t h, int bits, std::uint8_t descriptor,
                                    std::uint8_t type = 2) {
    std::vector<std::uint8_t> b(18, 0);
    b[2] = type;
    PutU16(b, 12, w);
    PutU16(b, 14, h);
    b[16] = static_cast<std::uint8_t>(bits);
    b[17] = descriptor;
    return b;
}

// Taking int lets one braced list mix characters, numbers and loop values without a narrowing
// error. Each value is cut to its low eight bits.
void Append(std::vector<std::uint8_t>& b, std::initializer_list<int> bytes) {
    for (int v : bytes) {
        b.push_back(static_cast<std::uint8_t>(v));
    }
}

// With Unspecified the format follows the name's extension. A failed save is reported but does not
// stop the test, because gtest's fatal assertions need a function returning void; the path comes
// back either way, and the caller then meets the missing file.
std::string Save(const Image& image, const std::string& dir, const std::string& name,
                 ImageFormat format = ImageFormat::Unspecified) {
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(image.save(Wide(path), format)) << path;
    return path;
}

// A PNG chunk: length, type, data, CRC (zlib's crc32).
void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, without type or CRC, so an empty IEND has length 0. PNG
    // numbers are big-endian, hence the shifts from the top byte down instead of PutU32.
    const std::uint32_t n = static_cast<std::uint32_t>(data.size());
    Append(png,
           {static_cast<int>(n >> 24), static_cast<int>((n >> 16) & 255), static_cast<int>((n >> 8) & 255),
            static_cast<int>(n & 255)});
    // Type and data are joined in one buffer because the CRC covers both but not the length. A
    // reader that checks CRCs would reject the chunk if the type were left out.
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    Append(png,
           {static_cast<int>(crc >> 24), static_cast<int>((crc >> 16) & 255), static_cast<int>((crc >> 8) & 255),
            static_cast<int>(crc & 255)});
}

// An 8-bit grey PNG of one row, with a gAMA chunk holding `gamma` × 100000 when given.
std::vector<std::uint8_t> GreyPng(const std::vector<std::uint8_t>& samples, std::uint32_t gamma) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> ihdr(13, 0);
    const std::uint32_t w = static_cast<std::uint32_t>(samples.size());
    ihdr[0] = static_cast<std::uint8_t>(w >> 24);
    ihdr[1] = static_cast<std::uint8_t>(w >> 16);
    ihdr[2] = static_cast<std::uint8_t>(w >> 8);
    ihdr[3] = static_cast<std::uint8_t>(w);
    // Bytes 4 to 7 hold the height, so this makes it 1. Byte 8 is the bit depth, and the colour
    // type after it stays 0 for grey, as do compression, filter method and interlacing.
    ihdr[7] = 1;
    ihdr[8] = 8;
    Chunk(png, "IHDR", ihdr);
    // A gamma of 0 leaves the chunk out, which is how a test asks for uncorrected samples. The
    // chunk has to come before IDAT to count; 100000 stands for gamma 1.0.
    if (gamma) {
        Chunk(png, "gAMA",
              {static_cast<std::uint8_t>(gamma >> 24), static_cast<std::uint8_t>(gamma >> 16),
               static_cast<std::uint8_t>(gamma >> 8), static_cast<std::uint8_t>(gamma)});
    }
    // The leading 0 is the filter type that opens each PNG row; 0 means the samples are stored
    // unfiltered. As the picture has one row, one such byte is enough.
    std::vector<std::uint8_t> raw = {0};
    raw.insert(raw.end(), samples.begin(), samples.end());
    // The buffer starts at zlib's worst-case size. compress() then overwrites size with the length
    // really used, and the resize drops the unused tail so that it does not end up inside IDAT.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Readers against ImageMagick's decoding of the same file.

struct ReaderCase {
    const char* file;
    int tolerance; // largest byte difference allowed (0: exact)
    bool compareAlpha; // false where the engine's rule sets alpha 255 whatever the file holds
};

// Holds no state. Each ReaderCase becomes a test of its own, so a failure names its file and the
// other files still run.
class ReaderAgainstReference : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderAgainstReference, DecodesLikeImageMagick) {
    const ReaderCase& c = GetParam();
    const Image ours = LoadFixture(c.file);
    Image reference = FixtureReference(c.file);
    // Checked before our own picture, so that a reference that could not be produced is told apart
    // from a file our reader fails on.
    ASSERT_FALSE(reference.isEmpty());
    ASSERT_FALSE(ours.isEmpty()) << c.file;
    // Only the reference is made opaque. Our alpha stays as decoded, so a reader that let the
    // file's fourth byte through would still fail, here or in the loop below.
    if (!c.compareAlpha) {
        reference = MakeOpaque(reference);
    }
    EXPECT_LE(MaxDifference(ours, reference), c.tolerance) << c.file;
    if (!c.compareAlpha) {
        for (const Color& p : ours) {
            ASSERT_EQ(p.a, 255) << c.file;
        }
    }
}

// The 7 for DXT is the worst case of the two ways to widen five bits: 31 shifted left by three is
// 248, while replicating the high bits gives 255. Six-bit green differs by at most 3 (252 against
// 255). The other non-zero tolerances belong to lossy formats, where two decoders may round
// differently.
INSTANTIATE_TEST_SUITE_P(Fixtures, ReaderAgainstReference,
                         ::testing::Values(ReaderCase{"bmp8.bmp", 0, true}, ReaderCase{"bmp24.bmp", 0, true},
                                           ReaderCase{"bmp32.bmp", 0, false}, ReaderCase{"tga24.tga", 0, true},
                                           ReaderCase{"tga32.tga", 0, true}, ReaderCase{"tga24rle.tga", 0, true},
                                           ReaderCase{"tga32rle.tga", 0, true}, ReaderCase{"ppm255.ppm", 0, true},
                                           ReaderCase{"ppmcomment.ppm", 0, true}, ReaderCase{"ddsraw.dds", 0, true},
                                           // DXT colours expand by shifting only; ImageMagick replicates high bits.
                                           ReaderCase{"dxt1.dds", 7, true}, ReaderCase{"dxt5.dds", 7, true},
                                           ReaderCase{"png32.png", 0, true}, ReaderCase{"pngpal.png", 0, true},
                                           ReaderCase{"pnggray1.png", 0, true}, ReaderCase{"png16.png", 0, true},
                                           ReaderCase{"pnginterlaced.png", 0, true}, ReaderCase{"jpeg.jpg", 2, true},
                                           ReaderCase{"jp2.jp2", 1, true}, ReaderCase{"webplossy.webp", 3, true},
                                           ReaderCase{"webplossless.webp", 0, true}, ReaderCase{"gif.gif", 0, true},
                                           ReaderCase{"anim.gif", 0, true}, ReaderCase{"tiff.tif", 0, true},
                                           ReaderCase{"tiffrgb.tif", 0, true}),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) {
                             // gtest allows only letters, digits and underscores in a test name,
                             // so "bmp8.bmp" becomes "bmp8_bmp". The results must also be unique
                             // within the suite.
                             std::string name = info.param.file;
                             for (char& ch : name) {
                                 if (ch == '.') {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// ---------------------------------------------------------------------------------------------
// Writers read back by ImageMagick.

struct WriterCase {
    // File name inside the scratch folder. Its extension chooses the writer, and the part after
    // the dot becomes the test's name.
    const char* name;
    // False where the written file carries no alpha; the expected picture is then made opaque
    // before the comparison.
    bool alphaKept;
    // In decibels, higher meaning closer. The value also decides which source picture is drawn and
    // how far our own reader may stray from the reference.
    double minPSNR; // 0: exact
};

class WriterAgainstReference : public ::testing::TestWithParam<WriterCase> {};

// One source picture is saved by the engine and decoded twice, by ImageMagick and by our reader.
// The first decoding is held against the source, the second against the first, so a writer and a
// reader that share the same mistake cannot hide it from each other.
TEST_P(WriterAgainstReference, ImageMagickReadsWhatWasWritten) {
    const WriterCase& c = GetParam();
    const std::string dir = ScratchDir();
    // Few colours, so GIF's palette holds them all; fully transparent pixels stay transparent.
    const bool lossy = c.minPSNR != 0.0;
    // Lossy formats get the smooth picture and exact ones the pattern. At 21 pixels a 24-bit BMP
    // row takes 63 bytes, so the exact case also needs a padding byte at the end of each row.
    Image source = lossy ? Smooth(48, 32, c.alphaKept) : Pattern(21, 11, false);
    if (!lossy) {
        // The masks keep 3, 2 and 1 high bits, so at most 8 × 4 × 2 = 64 colours remain, well
        // inside GIF's 256. Without this GIF would have to approximate and could not be compared
        // exactly.
        for (Color& p : source) {
            p.r &= 0xE0;
            p.g &= 0xC0;
            p.b &= 0x80;
        }
    }
    if (!lossy) {
        // Set after the masking, with zero colour under zero alpha. Formats that drop alpha are
        // expected to give opaque black at these two places.
        source[3][4] = Color(0, 0, 0, 0);
        source[7][9] = Color(0, 0, 0, 0);
    }
    // GIF is left out because a GIF pixel is either opaque or transparent; an alpha of 100 could
    // not come back.
    if (!lossy && c.alphaKept && std::string(c.name).find("gif") == std::string::npos) {
        source[5][5].a = 100;
    }
    const std::string path = Save(source, dir, c.name);
    Image reference = ReferenceDecode(path);
    ASSERT_FALSE(reference.isEmpty()) << c.name;
    Image expected = c.alphaKept ? source : MakeOpaque(source);
    if (c.minPSNR == 0.0) {
        if (std::string(c.name).find("gif") != std::string::npos) {
            // Transparent pixels: only alpha is defined.
            for (Image* image : {&reference, &expected}) {
                // Both pictures are treated alike, so whatever colour the decoder reports under a
                // transparent pixel cannot fail the exact comparison, while a pixel transparent on
                // one side only still does.
                for (Color& p : *image) {
                    if (p.a == 0) {
                        p = Color(0u);
                    }
                }
            }
        }
        EXPECT_EQ(MaxDifference(reference, expected), 0) << c.name;
    } else {
        EXPECT_GE(PSNR(reference, expected), c.minPSNR) << c.name;
    }
    // Our own reader agrees with the reference on our file.
    const Image ours = Image::load(Wide(path));
    // Alpha is set aside on both sides because our reader may give 255 where the file holds alpha,
    // as it does for JPEG 2000. Lossy formats get 3 steps for differences in rounding between the
    // two decoders.
    EXPECT_LE(MaxDifference(MakeOpaque(ours), MakeOpaque(reference)), c.minPSNR == 0.0 ? 0 : 3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Formats, WriterAgainstReference,
                         ::testing::Values(WriterCase{"out.bmp", false, 0}, WriterCase{"out.tga", true, 0},
                                           WriterCase{"out.ppm", false, 0}, WriterCase{"out.dds", true, 0},
                                           WriterCase{"out.png", true, 0}, WriterCase{"out.gif", true, 0},
                                           WriterCase{"out.tif", true, 0}, WriterCase{"out.jpg", false, 28.0},
                                           WriterCase{"out.jp2", true, 28.0}, WriterCase{"out.webp", true, 28.0}),
                         [](const ::testing::TestParamInfo<WriterCase>& info) {
                             std::string name = info.param.name;
                             // Keeps only what follows the dot, so "out.png" is reported as "png".
                             // Two cases with the same extension would clash as test names.
                             return name.substr(name.find('.') + 1);
                         });

// ---------------------------------------------------------------------------------------------
// Exact layouts the engine writes.

TEST(BuiltinWriters, BmpOfThreeByTwoIs78Bytes) {
    // Three pixels take 9 bytes, padded to 12 because BMP rows are multiples of four. Two rows
    // make 24, and with the 54 header bytes the file has 78.
    const std::string dir = ScratchDir();
    Image image(3, 2);
    image[0][0] = Color(1, 2, 3, 0);
    image[0][1] = Color(4, 5, 6, 0);
    image[0][2] = Color(7, 8, 9, 0);
    image[1][0] = Color(10, 11, 12, 0);
    image[1][1] = Color(13, 14, 15, 0);
    image[1][2] = Color(16, 17, 18, 0);
    const auto bytes = ReadBytes(Save(image, dir, "a.bmp"));
    std::vector<std::uint8_t> expected = BmpHeader(3, 2, 24, 54);
    // BmpHeader leaves both sizes at 0, but the writer fills them in: 78 for the whole file and 24
    // for the pixel data.
    PutU32(expected, 2, 78);
    PutU32(expected, 34, 24);
    // Bottom row first, blue-green-red, three padding bytes per row.
    Append(expected, {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0});
    EXPECT_EQ(bytes, expected);
    const Image back = Image::load(Wide(dir + "/a.bmp"));
    // Every source pixel has alpha 0, yet 24-bit BMP has no place for it, so the picture comes
    // back with alpha 255.
    EXPECT_EQ(back, MakeOpaque(image));
}

TEST(BuiltinWriters, TgaTwoByOne) {
    const std::string dir = ScratchDir();
    Image image(2, 1);
    image[0][0] = Color(1, 2, 3, 4);
    image[0][1] = Color(5, 6, 7, 8);
    const auto bytes = ReadBytes(Save(image, dir, "a.tga"));
    // Bit 5 says that the top row comes first. The low four bits, meant for the count of alpha
    // bits, are 0, and the reader still returns the alphas 4 and 8 from a 32-bit file.
    std::vector<std::uint8_t> expected = TgaHeader(2, 1, 32, 0x20);
    Append(expected, {3, 2, 1, 4, 7, 6, 5, 8});
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(Image::load(Wide(dir + "/a.tga")), image);
}

TEST(BuiltinWriters, PpmTwoByOne) {
    const std::string dir = ScratchDir();
    Image image(2, 1);
    image[0][0] = Color(1, 2, 3, 4);
    image[0][1] = Color(255, 0, 128, 0);
    const auto bytes = ReadBytes(Save(image, dir, "a.ppm"));
    // Text form with one pixel per line. The alphas 4 and 0 leave no trace.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "P3\n2 1\n255\n1 2 3\n255 0 128\n");
}

// Every sample value, one, two and three digits, as printf writes it.
TEST(BuiltinWriters, PpmWritesEverySampleValueInDecimal) {
    const std::string dir = ScratchDir();
    Image image(256, 1);
    std::string expected = "P3\n256 1\n255\n";
    for (int v = 0; v < 256; ++v) {
        image[0][v] = Color(v, 255 - v, v / 3, 255);
        // The longest line, "255 255 255" with its newline, takes 12 characters plus the
        // terminator, so 32 is ample. Blue is v / 3 and runs from 0 to 85, while red and green
        // pass through all 256 values.
        char line[32];
        std::snprintf(line, sizeof line, "%d %d %d\n", v, 255 - v, v / 3);
        expected += line;
    }
    const auto bytes = ReadBytes(Save(image, dir, "all.ppm"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST(BuiltinWriters, DdsHeaderAndRoundTrip) {
    const std::string dir = ScratchDir();
    const Image image = Pattern(5, 3, true);
    const auto bytes = ReadBytes(Save(image, dir, "a.dds"));
    // 128 + 60 = 188 bytes. This has to be fatal, as the header copy and the memcmp below read
    // that far without checking.
    ASSERT_EQ(bytes.size(), 128u + 5 * 3 * 4);
    std::vector<std::uint8_t> header = DdsHeader(5, 3, nullptr, 32, 0xFF, 0xFF0000);
    // From here on come the fields DdsHeader leaves at 0. The 20 at offset 20 is the length of one
    // row, 5 pixels of 4 bytes.
    PutU32(header, 8, 0x1007);
    PutU32(header, 20, 20);
    PutU32(header, 80, 0x41);
    PutU32(header, 96, 0xFF00);
    PutU32(header, 104, 0xFF000000);
    PutU32(header, 108, 0x1000);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 128), header);
    // The red mask 0xFF names the lowest byte of the little-endian pixel, then follow green, blue
    // and alpha. That is the order in which Image keeps its pixels, so the file body must equal
    // the picture's memory byte for byte.
    EXPECT_EQ(std::memcmp(bytes.data() + 128, image.data(), image.memorySize()), 0);
    EXPECT_EQ(Image::load(Wide(dir + "/a.dds")), image);
}

// ---------------------------------------------------------------------------------------------
// The engine's own decoding rules, computed by hand.

TEST(BmpReader, RowOrderAndIgnoredAlphaByte) {
    for (bool topDown : {false, true}) {
        std::vector<std::uint8_t> b = BmpHeader(1, topDown ? -2 : 2, 32, 54);
        // Two rows of one pixel, blue first. A 32-bit row is already a multiple of four, so there
        // is no padding, and the fourth byte of each pixel is 0 to show that it does not become
        // alpha.
        Append(b, {1, 2, 3, 0, 4, 5, 6, 0});
        const Image image = codec::DecodeBMP(b);
        // The height is reported as 2 in both runs: the sign of -2 chooses the row order and does
        // not reach the picture.
        ASSERT_EQ(image.height(), 2u);
        const Color first(3, 2, 1, 255);
        const Color second(6, 5, 4, 255);
        EXPECT_EQ(image[0][0], topDown ? first : second);
        EXPECT_EQ(image[1][0], topDown ? second : first);
    }
}

TEST(BmpReader, PaletteSizeAndPixelOffsetAreHonoured) {
    // Two palette entries ("colours used" 2), then a gap of 6 bytes before the pixel data.
    std::vector<std::uint8_t> b = BmpHeader(3, 1, 8, 54 + 8 + 6, 2);
    // Entries are blue, green, red and an unused byte, so entry 0 reads as Color(30, 20, 10) and
    // entry 1 as Color(60, 50, 40).
    Append(b, {10, 20, 30, 0, 40, 50, 60, 0});
    // A reader that took the pixels straight after the palette would find index 0xEE here, far
    // outside the two entries. The pixels start at 54 + 8 + 6 = 68.
    Append(b, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    // Indices 1, 0, 1 and one padding byte to fill the row to four.
    Append(b, {1, 0, 1, 0});
    const Image image = codec::DecodeBMP(b);
    ASSERT_EQ(image.width(), 3u);
    EXPECT_EQ(image[0][0], Color(60, 50, 40, 255));
    EXPECT_EQ(image[0][1], Color(30, 20, 10, 255));
    EXPECT_EQ(image[0][2], Color(60, 50, 40, 255));

    // A full 1 024-byte palette with "colours used" 0.
    std::vector<std::uint8_t> full = BmpHeader(2, 1, 8, 54 + 1024);
    // Each entry differs from the others, so a wrong index shows. Entry 200 holds blue 200, green
    // 55 and red 100, which gives Color(100, 55, 200).
    for (int i = 0; i < 256; ++i) {
        Append(full, {i, 255 - i, i / 2, 0});
    }
    Append(full, {0, 200, 0, 0});
    const Image fullImage = codec::DecodeBMP(full);
    EXPECT_EQ(fullImage[0][0], Color(0, 255, 0, 255));
    EXPECT_EQ(fullImage[0][1], Color(100, 55, 200, 255));
}

TEST(BmpReader, RefusedHeaders) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Starts from a 2 × 2 picture of 24 bits with all its pixel data, two rows of 6 bytes padded
    // to 8, so that the one field overwritten is the only cause for refusal.
    auto withField = [](std::size_t at, std::uint32_t v, int bits = 24) {
        std::vector<std::uint8_t> b = BmpHeader(2, 2, bits, 54);
        b.resize(54 + 16, 0);
        PutU32(b, at, v);
        return b;
    };
    cases.push_back({"bit fields", withField(30, 3)});
    // The depths are refused for themselves and not for the missing pixel data: the 4- and 16-bit
    // files below lack it too and are read.
    cases.push_back({"3-bit", BmpHeader(2, 2, 3, 54)});
    cases.push_back({"12-bit", BmpHeader(2, 2, 12, 54)});
    cases.push_back({"width 0", BmpHeader(0, 2, 24, 54)});
    // One past the limit of 8192 pixels a side. The case after it uses a negative height, so the
    // limit has to apply to the size without its sign.
    cases.push_back({"width 8193", BmpHeader(8193, 2, 24, 54)});
    cases.push_back({"height -8193", BmpHeader(2, -8193, 24, 54)});
    cases.push_back({"header 108", withField(14, 108)});
    // As a signed number this is the lowest 32-bit value. Its positive counterpart does not fit in
    // 32 bits, so a reader that simply negates a top-down height would overflow.
    cases.push_back({"height min", withField(22, 0x80000000u)});
    for (const Case& c : cases) {
        EXPECT_TRUE(codec::DecodeBMP(c.bytes).isEmpty()) << c.what;
    }
    // 4- and 16-bit files are read: with nothing past the headers, as the declared picture, transparent.
    for (int bits : {4, 16}) {
        const Image image = codec::DecodeBMP(BmpHeader(2, 2, bits, 54));
        ASSERT_EQ(image.width(), 2u) << bits;
        EXPECT_EQ(image[1][1], Color(0u)) << bits;
    }
}

TEST(TgaReader, DescriptorBitFiveSelectsRowOrder) {
    // Both descriptors declare 8 alpha bits in the low half and differ in bit 5 alone, so any
    // difference in the result comes from the row order.
    for (std::uint8_t descriptor : {std::uint8_t{0x08}, std::uint8_t{0x28}}) {
        std::vector<std::uint8_t> b = TgaHeader(1, 2, 32, descriptor);
        Append(b, {1, 2, 3, 4, 5, 6, 7, 8});
        const Image image = codec::DecodeTGA(b);
        ASSERT_EQ(image.height(), 2u);
        const bool topDown = descriptor & 0x20;
        EXPECT_EQ(image[topDown ? 0 : 1][0], Color(3, 2, 1, 4));
        EXPECT_EQ(image[topDown ? 1 : 0][0], Color(7, 6, 5, 8));
    }
}

TEST(TgaReader, IdFieldSkippedAndUnsupportedRefused) {
    std::vector<std::uint8_t> b = TgaHeader(1, 1, 24, 0x20);
    // Byte 0 is the length of the ID field. The three letters after the header must be skipped;
    // otherwise 'a' would be read as the pixel's blue.
    b[0] = 3;
    Append(b, {'a', 'b', 'c', 9, 8, 7});
    EXPECT_EQ(codec::DecodeTGA(b)[0][0], Color(7, 8, 9, 255));
    for (int bits : {8, 12}) {
        std::vector<std::uint8_t> grey = TgaHeader(1, 1, bits, 0);
        // Leaves 22 bytes after the header, more than the single pixel needs, so a short file
        // cannot be the cause of the refusal.
        grey.resize(40, 0);
        EXPECT_TRUE(codec::DecodeTGA(grey).isEmpty()) << bits;
    }
    {
        // 16-bit true colour is read (5-5-5, the top bit not alpha with descriptor 0).
        std::vector<std::uint8_t> rgb16 = TgaHeader(1, 1, 16, 0);
        rgb16.resize(40, 0);
        EXPECT_EQ(codec::DecodeTGA(rgb16)[0][0], Color(0, 0, 0, 255));
    }
    // Colour-mapped (1) and grey (3) pictures and their run-length forms (9 and 11). The other
    // tests read types 2 and 10.
    for (std::uint8_t type : {std::uint8_t{1}, std::uint8_t{3}, std::uint8_t{9}, std::uint8_t{11}}) {
        std::vector<std::uint8_t> other = TgaHeader(1, 1, 24, 0, type);
        other.resize(40, 0);
        EXPECT_TRUE(codec::DecodeTGA(other).isEmpty()) << int(type);
    }
}

TEST(TgaReader, HugeDeclaredSizeIsRefusedWithoutAllocating) {
    // The pixel count, 4,294,836,225, still fits in 32 bits, but at four bytes each the picture
    // would take over 17 GB. The refusal has to come from the header, before memory is asked for.
    std::vector<std::uint8_t> b = TgaHeader(65535, 65535, 32, 0);
    Append(b, {1, 2, 3, 4});
    EXPECT_TRUE(codec::DecodeTGA(b).isEmpty());
}

TEST(PpmReader, ScalingInSinglePrecision) {
    const std::string dir = ScratchDir();
    struct Case {
        int maximum, sample, expected;
    };
    // The results fit a factor of 255 / maximum worked out first as a float, multiplied by the
    // sample and then cut to an integer. For maximum 7 the factor rounds down, so 7 × factor falls
    // just short of 255 and gives 254. For 2 it is 127.5, cut to 127. Multiplying before dividing
    // would turn the 254 into 255.
    for (const Case& c : {Case{15, 15, 255}, Case{15, 7, 119}, Case{7, 7, 254}, Case{2, 1, 127}, Case{255, 200, 200}}) {
        const std::string path = dir + "/s.ppm";
        // Padded past 16 bytes: shorter files are never recognised.
        WriteText(path,
                  "P3\n1 1\n" + std::to_string(c.maximum) + "\n" + std::to_string(c.sample) + " 0 " +
                      std::to_string(c.maximum) + "\n                \n");
        const Image image = Image::load(Wide(path));
        ASSERT_EQ(image.width(), 1u) << c.maximum;
        EXPECT_EQ(image[0][0].r, c.expected) << c.maximum << " " << c.sample;
        EXPECT_EQ(image[0][0].a, 255);
    }
}

TEST(PpmReader, RefusedHeadersAndMissingSamples) {
    const std::string dir = ScratchDir();
    for (const char* text :
         {"P3\n0 1\n255\n", "P3\n1 1\n256\n0 0 0\n", "P3\n1 1\n65535\n0 0 0\n", "P3\n8193 1\n255\n"}) {
        // The trailing spaces bring each file past the 16 bytes that recognition needs, so the
        // refusal is due to the header: a zero side, a side over 8192 or a maximum over 255.
        WriteText(dir + "/bad.ppm", std::string(text) + "                ");
        EXPECT_TRUE(Image::load(Wide(dir + "/bad.ppm")).isEmpty()) << text;
    }
    // Two pixels declared, one and a half given: the rest reads as 0.
    WriteText(dir + "/short.ppm", "P3\n# c\n2 1\n#\n255\n1 2 3\n4 5\n");
    const Image image = Image::load(Wide(dir + "/short.ppm"));
    ASSERT_EQ(image.width(), 2u);
    EXPECT_EQ(image[0][0], Color(1, 2, 3, 255));
    // The samples 4 and 5 are lost as well: a pixel without all three samples becomes transparent
    // black as a whole, not Color(4, 5, 0).
    EXPECT_EQ(image[0][1], Color(0u));
}

TEST(DdsReader, BlockDecodingByHand) {
    // DXT1, c0 = 0xF800 (red 31) <= c1 = 0xFFFF: colour 2 is the average, index 3 opaque black.
    std::vector<std::uint8_t> dxt1 = DdsHeader(4, 4, "DXT1");
    // The end colours are little-endian, so 00 F8 is 0xF800. Each index byte holds four 2-bit
    // indices with the lowest bits first: 0xE4 is 11 10 01 00 and reads as 0, 1, 2, 3 from left to
    // right.
    Append(dxt1, {0x00, 0xF8, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4, 0xE4}); // row: indices 0,1,2,3
    Image image = codec::DecodeDDS(dxt1);
    ASSERT_EQ(image.width(), 4u);
    EXPECT_EQ(image[0][0], Color(248, 0, 0, 255));
    // Five-bit 31 shifted left by three is 248 and six-bit 63 shifted left by two is 252; the low
    // bits are not filled.
    EXPECT_EQ(image[0][1], Color(248, 252, 248, 255));
    EXPECT_EQ(image[0][2], Color(248, 126, 124, 255)); // (248+248+1)/2, (0+252+1)/2, (0+248+1)/2
    EXPECT_EQ(image[0][3], Color(0, 0, 0, 255));

    // c0 > c1: thirds.
    std::vector<std::uint8_t> thirds = DdsHeader(4, 4, "DXT1");
    // Now c0 = 0xFFFF is above c1 = 0, which turns index 3 from black into a second blend. The
    // blends add 1 before dividing and cut the result: 497 / 3 gives 165 and 249 / 3 gives 83.
    Append(thirds, {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    image = codec::DecodeDDS(thirds);
    EXPECT_EQ(image[0][2], Color(165, 168, 165, 255)); // (2*248+0+1)/3, (2*252+1)/3
    EXPECT_EQ(image[0][3], Color(83, 84, 83, 255)); // (248+0+1)/3, (252+1)/3
}

TEST(DdsReader, Dxt5AlphaAndDxt3Alpha) {
    // a0 = 255, a1 = 0, every index 4: (4*255 + 3*0) / 7 = 145.
    std::vector<std::uint8_t> dxt5 = DdsHeader(4, 4, "DXT5");
    // Sixteen 3-bit indices of 4: bits 100 repeated.
    std::uint64_t bits = 0;
    // Pixel i takes bits 3i to 3i + 2, so sixteen indices fill 48 bits, which are then written as
    // six bytes, lowest first.
    for (int i = 0; i < 16; ++i) {
        bits |= std::uint64_t{4} << (3 * i);
    }
    // a0 above a1 selects the mode with six blended steps between the ends. 1020 / 7 is 145.7 and
    // is cut to 145.
    Append(dxt5, {255, 0});
    for (int i = 0; i < 6; ++i) {
        dxt5.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    Append(dxt5, {0, 0, 0, 0, 0, 0, 0, 0});
    Image image = codec::DecodeDDS(dxt5);
    ASSERT_EQ(image.width(), 4u);
    for (const Color& c : image) {
        EXPECT_EQ(c.a, 145);
    }
    // a0 <= a1: indices 6 and 7 are 0 and 255, index 2 is (4*a0 + a1) / 5.
    std::vector<std::uint8_t> mode2 = DdsHeader(4, 1, "DXT5");
    // Pixel 0 gets index 6, pixel 1 index 7 and pixel 2 index 2. Pixel 3 is left with index 0,
    // which is a0 itself, 10.
    const std::uint64_t idx = 6ull | (7ull << 3) | (2ull << 6);
    Append(mode2, {10, 200});
    for (int i = 0; i < 6; ++i) {
        mode2.push_back(static_cast<std::uint8_t>(idx >> (8 * i)));
    }
    Append(mode2, {0, 0, 0, 0, 0, 0, 0, 0});
    image = codec::DecodeDDS(mode2);
    ASSERT_EQ(image.width(), 4u);
    EXPECT_EQ(image[0][0].a, 0);
    EXPECT_EQ(image[0][1].a, 255);
    // 240 / 5 = 48, a division by 5 because this mode has only four blended steps.
    EXPECT_EQ(image[0][2].a, (4 * 10 + 200) / 5);
    EXPECT_EQ(image[0][3].a, 10);

    // DXT3: explicit 4-bit alpha times 17.
    std::vector<std::uint8_t> dxt3 = DdsHeader(2, 1, "DXT3");
    // The low half of a byte belongs to the left pixel: 0x5F gives F, or 255, to the first and 5,
    // or 85, to the second. Multiplying by 17 maps 0 to 15 exactly onto 0 to 255.
    Append(dxt3, {0x5F, 0, 0, 0, 0, 0, 0, 0});
    Append(dxt3, {0, 0, 0, 0, 0, 0, 0, 0});
    image = codec::DecodeDDS(dxt3);
    ASSERT_EQ(image.width(), 2u);
    EXPECT_EQ(image[0][0].a, 15 * 17);
    EXPECT_EQ(image[0][1].a, 5 * 17);
}

TEST(DdsReader, UncompressedMasksAndRefusals) {
    // The masks alone tell the two 32-bit layouts apart. Red at 0x00FF0000 is the third byte in
    // the file, so 1, 2, 3, 4 reads as red 3 and blue 1; with the masks swapped below, red is 1.
    std::vector<std::uint8_t> bgra = DdsHeader(1, 1, nullptr, 32, 0x00FF0000, 0x000000FF);
    Append(bgra, {1, 2, 3, 4});
    EXPECT_EQ(codec::DecodeDDS(bgra)[0][0], Color(3, 2, 1, 4));
    std::vector<std::uint8_t> rgba = DdsHeader(1, 1, nullptr, 32, 0x000000FF, 0x00FF0000);
    Append(rgba, {1, 2, 3, 4});
    EXPECT_EQ(codec::DecodeDDS(rgba)[0][0], Color(1, 2, 3, 4));
    // With 24 bits and no masks the bytes are taken as blue, green, red, and alpha becomes 255.
    std::vector<std::uint8_t> rgb = DdsHeader(2, 1, nullptr, 24);
    Append(rgb, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(codec::DecodeDDS(rgb)[0][1], Color(6, 5, 4, 255));

    std::vector<std::uint8_t> cube = DdsHeader(1, 1, nullptr, 32);
    // Marks the file as a cube map in the second capabilities field. It has 72 bytes after the
    // header, so its one pixel is not missing.
    PutU32(cube, 112, 0x200);
    cube.resize(200, 0);
    EXPECT_TRUE(codec::DecodeDDS(cube).isEmpty());
    // The red mask is ten bits wide. The masks have to be compared, since the bit count of 32 is
    // the same as in the layouts that are read.
    std::vector<std::uint8_t> tenBit = DdsHeader(1, 1, nullptr, 32, 0x3FF00000);
    tenBit.resize(200, 0);
    EXPECT_TRUE(codec::DecodeDDS(tenBit).isEmpty());
    // The last two codes are numbers stored where the letters usually stand. The 272 bytes of data
    // added below exceed the 16 bytes of a compressed 4 × 4 block, so the code itself must cause
    // the refusal.
    for (const char* refused : {"ATI1", "ATI2", "\x24\0\0\0", "\x71\0\0\0"}) {
        std::vector<std::uint8_t> b = DdsHeader(4, 4, refused);
        b.resize(400, 0);
        EXPECT_TRUE(codec::DecodeDDS(b).isEmpty()) << refused;
    }
    std::vector<std::uint8_t> sixteen = DdsHeader(1, 1, nullptr, 16);
    sixteen.resize(200, 0);
    EXPECT_TRUE(codec::DecodeDDS(sixteen).isEmpty());
    // A declared size far beyond any allocation: empty, no crash.
    std::vector<std::uint8_t> huge = DdsHeader(0xFFFFFFFFu, 0xFFFFFFFFu, "DXT1");
    // In 32-bit arithmetic (0xFFFFFFFF + 3) / 4 wraps round to 0 blocks, which would look like a
    // tiny picture. The sides have to be checked first or the sizes worked out in wider integers.
    huge.resize(200, 0);
    EXPECT_TRUE(codec::DecodeDDS(huge).isEmpty());
}

TEST(PngReader, GammaCorrectedOnlyWithGama) {
    const std::vector<std::uint8_t> samples = {0, 32, 64, 128, 200, 255};
    const Image plain = codec::DecodePNG(GreyPng(samples, 0));
    const Image linear = codec::DecodePNG(GreyPng(samples, 100000));
    ASSERT_EQ(plain.width(), samples.size());
    ASSERT_EQ(linear.width(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(plain[0][i], Color(samples[i], samples[i], samples[i], 255));
        // File gamma 1.0 shown at display gamma 2.2: 255 * (v / 255)^(1 / 2.2).
        const double expected = 255.0 * std::pow(samples[i] / 255.0, 1.0 / 2.2);
        // Worked through for 128: 255 × 0.502^0.4545 is about 186, so the correction clearly
        // shows. One step either way is allowed for the decoder's rounding.
        EXPECT_NEAR(linear[0][i].r, expected, 1.0) << int(samples[i]);
        EXPECT_EQ(linear[0][i].a, 255);
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged files: what the file does not hold reads as 0.

TEST(ShortFiles, MissingPixelsReadAsZero) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // A plain function pointer, so that one loop can run every decoder on its bytes.
        Image (*decode)(codec::ByteView);
        Color first;
    };
    std::vector<Case> cases;
    {
        // One pixel takes three bytes and one byte of padding. Two rows are declared, top row
        // first, and only the upper one is present.
        std::vector<std::uint8_t> b = BmpHeader(1, -2, 24, 54);
        Append(b, {1, 2, 3, 0});
        cases.push_back({"bmp", b, codec::DecodeBMP, Color(3, 2, 1, 255)});
    }
    {
        std::vector<std::uint8_t> b = TgaHeader(1, 2, 32, 0x20);
        Append(b, {1, 2, 3, 4});
        cases.push_back({"tga", b, codec::DecodeTGA, Color(3, 2, 1, 4)});
    }
    {
        std::vector<std::uint8_t> b = TgaHeader(1, 2, 32, 0x20, 10);
        // In a packet head the high bit marks a run and the low seven bits hold its length less
        // one, so 0x80 is a run of a single pixel.
        Append(b, {0x80, 1, 2, 3, 4});
        cases.push_back({"tga rle", b, codec::DecodeTGA, Color(3, 2, 1, 4)});
    }
    {
        // Red mask 0xFF puts red in the first byte, so the bytes appear in the same order as in
        // the expected colour.
        std::vector<std::uint8_t> b = DdsHeader(1, 2, nullptr, 32, 0xFF);
        Append(b, {3, 2, 1, 4});
        cases.push_back({"dds", b, codec::DecodeDDS, Color(3, 2, 1, 4)});
    }
    {
        std::vector<std::uint8_t> b = DdsHeader(4, 8, "DXT5");
        // A picture 8 rows high needs two blocks, and only the upper one is given. Its alpha ends
        // are both 255 and its colour ends both 0xFFFF, with all indices 0, which gives opaque
        // Color(248, 252, 248).
        Append(b, {255, 255, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
        cases.push_back({"dxt5", b, codec::DecodeDDS, Color(248, 252, 248, 255)});
    }
    for (const Case& c : cases) {
        const Image image = c.decode(c.bytes);
        // Fatal, because the last row must be a different row from the first for the two checks
        // below to mean anything.
        ASSERT_GE(image.height(), 2u) << c.name;
        EXPECT_EQ(image[0][0], c.first) << c.name;
        // Alpha has to be 0 too. That tells a pixel the file never held from one decoded as opaque
        // black.
        EXPECT_EQ(image[image.height() - 1][0], Color(0u)) << c.name;
    }
}

// A header of a few bytes may declare a picture of up to 8192 × 8192 pixels. The reader gives
// the declared picture with the file's few pixels in place and the rest transparent black,
// from zero-filled memory it never walks over.
TEST(ShortFiles, HugeDeclaredPictureOverFewBytes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Image (*decode)(codec::ByteView);
        std::uint32_t width, height;
        Color first;
    };
    std::vector<Case> cases;
    {
        // 13 × 4,194,311 is 54,526,043 pixels, below the 67,108,864 of 8192 × 8192, although the
        // height is far over 8192. For DDS the picture is therefore accepted by its pixel count
        // and not by its sides.
        std::vector<std::uint8_t> b = DdsHeader(13, 4194311, nullptr, 32, 0xFF0000, 0xFF);
        Append(b, {1, 2, 3, 4, 5, 6, 7, 8});
        cases.push_back({"dds bgra", b, codec::DecodeDDS, 13, 4194311, Color(3, 2, 1, 4)});
    }
    {
        std::vector<std::uint8_t> b = DdsHeader(13, 4194311, nullptr, 32, 0xFF, 0xFF0000);
        Append(b, {1, 2, 3, 4});
        cases.push_back({"dds rgba", b, codec::DecodeDDS, 13, 4194311, Color(1, 2, 3, 4)});
    }
    {
        std::vector<std::uint8_t> b = DdsHeader(13, 4194311, nullptr, 24);
        Append(b, {1, 2, 3});
        cases.push_back({"dds rgb", b, codec::DecodeDDS, 13, 4194311, Color(3, 2, 1, 255)});
    }
    {
        std::vector<std::uint8_t> b = DdsHeader(13, 4194311, "DXT1");
        // One all-zero block decodes to opaque black, so the blocks that are missing remain
        // distinguishable by their alpha of 0.
        Append(b, {0, 0, 0, 0, 0, 0, 0, 0});
        cases.push_back({"dxt1", b, codec::DecodeDDS, 13, 4194311, Color(0, 0, 0, 255)});
    }
    // With nothing after the header even the first pixel is transparent black.
    cases.push_back({"dxt5 header only", DdsHeader(8192, 8192, "DXT5"), codec::DecodeDDS, 8192, 8192, Color(0u)});
    {
        std::vector<std::uint8_t> b = TgaHeader(8192, 8192, 32, 0x20, 10);
        Append(b, {0x80, 1, 2, 3, 4});
        cases.push_back({"tga rle", b, codec::DecodeTGA, 8192, 8192, Color(3, 2, 1, 4)});
    }
    {
        std::vector<std::uint8_t> b = TgaHeader(8192, 8192, 24, 0x20);
        Append(b, {1, 2, 3});
        cases.push_back({"tga", b, codec::DecodeTGA, 8192, 8192, Color(3, 2, 1, 255)});
    }
    for (const Case& c : cases) {
        const Image image = c.decode(c.bytes);
        ASSERT_EQ(image.width(), c.width) << c.name;
        ASSERT_EQ(image.height(), c.height) << c.name;
        EXPECT_EQ(image[0][0], c.first) << c.name;
        // Rows spread over the picture, and the last pixel, hold nothing from the file.
        for (std::uint32_t y = 4; y < c.height; y += c.height / 7) {
            // The rows start at 4, below the 4 × 4 block a DXT file may hold, and a seventh of the
            // height apart they come to seven rows. Checking each pixel of a picture this large
            // would make the test itself the slow part.
            for (std::uint32_t x = 0; x < c.width; x += 5) {
                ASSERT_EQ(image[y][x], Color(0u)) << c.name << " " << x << "," << y;
            }
        }
        EXPECT_EQ(image[c.height - 1][c.width - 1], Color(0u)) << c.name;
    }
}

TEST(ShortFiles, TruncatedLibraryFormatsNeverCrash) {
    for (const char* name : {"png32.png", "jpeg.jpg", "jp2.jp2", "webplossless.webp", "gif.gif", "tiff.tif"}) {
        const auto bytes = ReadBytes(Fixture(name));
        // Three cuts: through the middle, just before the last byte and shortly after the
        // signature. The fixtures must be at least 20 bytes long for the last one.
        for (std::size_t keep : {bytes.size() / 2, bytes.size() - 1, std::size_t{20}}) {
            const std::string dir = ScratchDir();
            std::string ext = name;
            // The extension is kept, so the cut file is offered under the same kind of name as the
            // whole one.
            ext = ext.substr(ext.find('.'));
            WriteBytes(dir + "/t" + ext,
                       std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
            const Image image = Image::load(Wide(dir + "/t" + ext));
            if (!image.isEmpty()) {
                // A decoder may give up or return a partial picture, but a partial one must still
                // have the fixture's full width of 13.
                EXPECT_EQ(image.width(), 13u) << name << " " << keep;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Library codecs: settings the engine fixes.

TEST(LibraryCodecs, JpegQualityIsClampedAndAlphaDropped) {
    const Image image = Pattern(32, 16, true);
    // The encoded bytes are compared, which shows that 150 is treated just as 100 and -5 just as
    // 0.
    EXPECT_EQ(image.encodeJPEG(150), image.encodeJPEG(100));
    EXPECT_EQ(image.encodeJPEG(-5), image.encodeJPEG(0));
    // Guards the two checks above: an encoder that ignored the quality would pass them as well.
    EXPECT_NE(image.encodeJPEG(100), image.encodeJPEG(50));
    const std::string dir = ScratchDir();
    const Image back = Image::load(Wide(Save(image, dir, "a.jpg")));
    ASSERT_EQ(back.width(), 32u);
    for (const Color& c : back) {
        ASSERT_EQ(c.a, 255);
    }
}

TEST(LibraryCodecs, Jpeg2000WrittenByTheEngineReadsBackOpaque) {
    const std::string dir = ScratchDir();
    const Image image = Smooth(64, 48, true);
    const Image back = Image::load(Wide(Save(image, dir, "a.jp2")));
    ASSERT_EQ(back.width(), 64u);
    // The source has alpha, and the writer suite expects ImageMagick to find it in the saved file,
    // so the 255 comes from our reader and not from the writer.
    for (const Color& c : back) {
        ASSERT_EQ(c.a, 255);
    }
    EXPECT_GE(PSNR(back, image), 28.0);
}

TEST(LibraryCodecs, WebpQuality100IsLossless) {
    const Image opaque = Pattern(30, 20, false);
    // At 100 the result must match pixel for pixel, whereas 95 and 80 below are only required to
    // decode.
    const auto lossless = codec::EncodeWebP(opaque, 100.0, 1);
    EXPECT_EQ(codec::DecodeWebP(lossless), opaque);
    Image alpha = Pattern(30, 20, true);
    const Image lossy = codec::DecodeWebP(codec::EncodeWebP(alpha, 95.0, 1));
    ASSERT_EQ(lossy.width(), 30u);
    // Lossy coding may shift the alpha values, so the test asks only that some translucent pixel
    // survives.
    bool anyTranslucent = false;
    for (const Color& c : lossy) {
        anyTranslucent = anyTranslucent || c.a < 255;
    }
    EXPECT_TRUE(anyTranslucent);
    for (int preset : {0, 2, 3}) {
        EXPECT_FALSE(codec::DecodeWebP(codec::EncodeWebP(opaque, 80.0, preset)).isEmpty()) << preset;
    }
}

TEST(LibraryCodecs, PngRoundTripAndFilterMasks) {
    const Image image = Pattern(19, 7, true);
    // The first five masks each allow a single row filter and 0xF8 is all five together. A filter
    // changes how rows are packed but not what they decode to, so the comparison is exact for
    // each.
    for (std::uint32_t mask : {0x08u, 0x10u, 0x20u, 0x40u, 0x80u, 0xF8u}) {
        EXPECT_EQ(codec::DecodePNG(image.encodePNG(mask)), image) << mask;
    }
}

TEST(LibraryCodecs, GifQuantisesManyColoursAndKeepsTransparency) {
    Image image = Pattern(40, 40, false);
    // One transparent pixel in a picture of 1600. It has to keep its transparency while the
    // colours are reduced to a palette, and its neighbour at (1, 1) must stay opaque.
    image[0][0] = Color(5, 5, 5, 0);
    const Image back = codec::DecodeGIF(codec::EncodeGIF(image));
    ASSERT_EQ(back.width(), 40u);
    EXPECT_EQ(back[0][0].a, 0);
    EXPECT_EQ(back[1][1].a, 255);
    EXPECT_GE(PSNR(MakeOpaque(back), image), 25.0);
}

TEST(LibraryCodecs, GifAnimationLoadsFirstFrameAndAllFrames) {
    CGDIPlus gdi;
    ASSERT_TRUE(gdi.init());
    const Image first = gdi.load(Wide(Fixture("anim.gif")));
    EXPECT_EQ(first, FixtureReference("anim.gif"));
    std::vector<Image> frames;
    ASSERT_TRUE(gdi.loadFrames(Wide(Fixture("anim.gif")), frames));
    ASSERT_EQ(frames.size(), 2u);
    // Frames count from 0, so 1 asks the reference for the second frame.
    EXPECT_EQ(frames[1], ReferenceDecode(Fixture("anim.gif"), 1));
    EXPECT_EQ(gdi.getSize(Wide(Fixture("anim.gif"))), (Point{13, 7}));
    EXPECT_EQ(gdi.getSize(Wide(Fixture("tiff.tif"))), (Point{13, 7}));

    const std::string dir = ScratchDir();
    // The two frames differ in size, 8 × 8 and 6 × 4, and both must be written and found again.
    // Only their number is compared.
    ASSERT_TRUE(gdi.saveAnimatedGIF(Wide(dir + "/anim.gif"), {Pattern(8, 8, false), Pattern(6, 4, false)}, 100));
    std::vector<Image> saved;
    ASSERT_TRUE(gdi.loadFrames(Wide(dir + "/anim.gif"), saved));
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_FALSE(gdi.encodeTIFF(Pattern(3, 3, true)).empty());
}

TEST(LibraryCodecs, MissingLibrariesDisableSaving) {
    CGDIPlus gdi(false, false);
    // Starting up still succeeds with both features switched off; the lack shows only when a save
    // is tried, and that save leaves no file behind.
    ASSERT_TRUE(gdi.init());
    const std::string dir = ScratchDir();
    EXPECT_FALSE(gdi.saveGIF(Wide(dir + "/a.gif"), Pattern(4, 4, false)));
    EXPECT_FALSE(gdi.saveTIFF(Wide(dir + "/a.tif"), Pattern(4, 4, false)));
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.gif"));
}

// ---------------------------------------------------------------------------------------------
// Detection and dispatch.

TEST(Detection, ContentFirstThenName) {
    const std::string dir = ScratchDir();
    const auto png = ReadBytes(Fixture("png32.png"));
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        ImageFormat expected;
    };
    std::vector<std::uint8_t> noSignature(32, 0x11);
    // The RIFF length is 0, so recognition has to rest on the letters and not on a plausible size.
    std::vector<std::uint8_t> webpX = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
    // The big-endian TIFF mark: after MM the number 42, which is '*', has its zero byte first. The
    // next line has the two bytes swapped and must not be recognised.
    std::vector<std::uint8_t> mm = {'M', 'M', 0, '*'};
    std::vector<std::uint8_t> mmWrong = {'M', 'M', '*', 0};
    // A bare JPEG 2000 codestream without the file wrapper. It stays unrecognised even under the
    // name c.jp2, so a matching extension does not rescue every format.
    std::vector<std::uint8_t> codestream = {0xFF, 0x4F, 0xFF, 0x51};
    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF};
    std::vector<std::uint8_t> p3 = {'P', '3', '\n'};
    std::vector<std::uint8_t> p6 = {'P', '6', '\n'};
    for (auto* v : {&webpX, &mm, &mmWrong, &codestream, &jpeg, &p3, &p6}) {
        // Brings the short samples to 16 bytes, the least that recognition accepts; the 10-byte
        // a.tga below shows what happens under that.
        v->resize(16, ' ');
    }
    const std::vector<Case> cases = {
        {"picture.bmp", png, ImageFormat::PNG},
        {"x.TGA", noSignature, ImageFormat::TGA},
        {"x.dat", noSignature, ImageFormat::Unspecified},
        {"a.tga", std::vector<std::uint8_t>(10, 0x11), ImageFormat::Unspecified},
        {"p.ppm", p6, ImageFormat::Unspecified},
        {"p.PPM", p3, ImageFormat::PPM},
        {"w.bin", webpX, ImageFormat::WebP},
        {"m.bin", mm, ImageFormat::TIFF},
        {"m2.bin", mmWrong, ImageFormat::Unspecified},
        {"c.jp2", codestream, ImageFormat::Unspecified},
        {"j.bin", jpeg, ImageFormat::JPEG},
    };
    for (const Case& c : cases) {
        WriteBytes(dir + "/" + c.name, c.bytes);
        BinaryReader reader(Wide(dir + "/" + c.name));
        ASSERT_TRUE(reader.isOpened());
        EXPECT_EQ(DetectImageFormat(reader), c.expected) << c.name;
        // The reader must be back at the start, because a decoder that follows has to see the
        // signature again.
        EXPECT_EQ(reader.position(), 0) << c.name;
    }
    // Uses the files written in the loop: a PNG named .bmp loads by its content, while x.dat has
    // neither a known signature nor a known name.
    EXPECT_FALSE(Image::load(Wide(dir + "/picture.bmp")).isEmpty());
    EXPECT_TRUE(Image::load(Wide(dir + "/x.dat")).isEmpty());
    EXPECT_TRUE(Image::load(Wide(dir + "/missing.png")).isEmpty());
}

TEST(Detection, ExtensionTable) {
    struct Case {
        const wchar_t* path;
        ImageFormat expected;
    };
    // Case does not matter, and only the part after the last separator counts, whether that is a
    // slash or a backslash. A name that is all extension, ".tga", is accepted, which
    // std::filesystem would treat as having none. A final dot leaves an empty extension, so
    // "a.png." is unknown.
    for (const Case& c :
         {Case{L"out.PNG", ImageFormat::PNG}, Case{L"a.jpeg", ImageFormat::JPEG}, Case{L"a.JpG", ImageFormat::JPEG},
          Case{L"x.jp2", ImageFormat::JPEG2000}, Case{L"x.tiff", ImageFormat::TIFF}, Case{L"x.tif", ImageFormat::TIFF},
          Case{L"x.webp", ImageFormat::WebP}, Case{L"x.xyz", ImageFormat::Unspecified},
          Case{L"noext", ImageFormat::Unspecified}, Case{L"C:/data.old/file", ImageFormat::Unspecified},
          Case{L"C:\\data.png\\file", ImageFormat::Unspecified}, Case{L"dir/.tga", ImageFormat::TGA},
          Case{L"a.png.", ImageFormat::Unspecified}}) {
        EXPECT_EQ(ImageFormatFromExtension(c.path), c.expected) << std::string(c.path, c.path + wcslen(c.path));
    }
}

TEST(Saving, FormatFollowsExtensionOrArgument) {
    const std::string dir = ScratchDir();
    const Image image = Pattern(6, 4, false);
    auto head = [](const std::string& path) {
        auto bytes = ReadBytes(path);
        // Makes the string four characters long whatever the file's size, so the comparisons below
        // cannot read past a short file.
        bytes.resize(4);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(head(Save(image, dir, "out.PNG")), "\x89PNG");
    // An unknown or missing extension falls back to BMP instead of failing.
    EXPECT_EQ(head(Save(image, dir, "out.xyz")).substr(0, 2), "BM");
    EXPECT_EQ(head(Save(image, dir, "noext")).substr(0, 2), "BM");
    // The format argument wins over the name: the file is called jpeg.png but starts with JPEG's
    // 0xFF.
    EXPECT_EQ(static_cast<unsigned char>(head(Save(image, dir, "jpeg.png", ImageFormat::JPEG))[0]), 0xFF);
    // Missing folders are made.
    EXPECT_EQ(head(Save(image, dir, "deep/er/shot.png")), "\x89PNG");
}

TEST(Saving, EmptyImageWritesNothing) {
    const std::string dir = ScratchDir();
    EXPECT_FALSE(Image().save(Wide(dir + "/e.png")));
    EXPECT_FALSE(std::filesystem::exists(dir + "/e.png"));
    EXPECT_TRUE(Image().encodePNG().empty());
    EXPECT_TRUE(Image().encodeJPEG(90).empty());
}

TEST(Saving, FailedWriterLeavesThePreviousFileAndNoTemporary) {
    const std::string dir = ScratchDir();
    const std::string path = dir + "/keep.webp";
    // The old content is deliberately no picture, so that any change to the file shows in the byte
    // comparison below.
    WriteText(path, "previous picture");
    // WebP cannot hold a side over 16383: the encoder fails.
    const Image tooWide(20000, 1, Color(1, 2, 3, 255));
    EXPECT_FALSE(tooWide.save(Wide(path)));
    EXPECT_EQ(
        ReadBytes(path),
        std::vector<std::uint8_t>({'p', 'r', 'e', 'v', 'i', 'o', 'u', 's', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    // TGA sides are 16-bit.
    EXPECT_FALSE(Image(70000, 1, Color(0u)).save(Wide(dir + "/keep.tga")));
    EXPECT_FALSE(std::filesystem::exists(dir + "/keep.tga"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++entries;
    }
    // Only keep.webp may be left. A temporary file from either failed save would raise the count
    // to 2.
    EXPECT_EQ(entries, 1u);
    // A successful save replaces the old file completely.
    EXPECT_TRUE(Pattern(3, 3, false).save(Wide(path)));
    // The old text is gone and the file decodes on its own, so the earlier failures did not block
    // the path for later saves.
    EXPECT_EQ(codec::DecodeWebP(ReadBytes(path)).width(), 3u);
}
