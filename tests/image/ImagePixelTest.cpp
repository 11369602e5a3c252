// Image and Color: construction, copies and moves, pixel operations, resampling, line
// painting and colour blending, checked against values worked out by hand.

#include "ImageTestSupport.hpp"
#include "Platform/EngineModules.hpp"
#include "Platform/PixelOperations.hpp"

#include <set>
#include <utility>

using namespace orb;
using orb::test::Pattern;

namespace {

// Flattens an image into packed 32-bit words in the image's own iteration order, so that a whole
// picture compares against a literal list in one expectation. FromWords goes the other way, and
// Painted answers the different question of which positions were touched.
std::vector<std::uint32_t> Words(const Image& image) {
    std::vector<std::uint32_t> out;
    for (const Color& c : image) {
        out.push_back(c.asUint());
    }
    return out;
}

// Words land by plain index, row after row: for 2 × 2 and {1, 2, 3, 4}, the 4 goes to image[1][1].
// The list must not be longer than w × h, because the loop writes through data() without a bounds
// check.
Image FromWords(std::uint32_t w, std::uint32_t h, std::vector<std::uint32_t> words) {
    Image image(w, h);
    for (std::size_t i = 0; i < words.size(); ++i) {
        image.data()[i] = Color(words[i]);
    }
    return image;
}

// Pairs are (x, y), the reverse of the image[y][x] indexing. A pixel painted in the background
// colour can't be told from an untouched one, so the paint colour has to differ from the
// background.
std::set<std::pair<int, int>> Painted(const Image& image, Color background) {
    std::set<std::pair<int, int>> out;
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        for (std::uint32_t x = 0; x < image.width(); ++x) {
            if (!(image[y][x] == background)) {
                out.insert({static_cast<int>(x), static_cast<int>(y)});
            }
        }
    }
    return out;
}

} // namespace

TEST(Color, WordLayoutIsRGBAFromTheLowByte) {
    const Color grey(0xFF808080u);
    EXPECT_EQ(grey, Color(128, 128, 128, 255));
    // -1 converts to a word with all bits set, hence 255 in all four channels.
    EXPECT_EQ(Color(-1), Color(255, 255, 255, 255));
    EXPECT_EQ(Color(0xFF000000u), Color(0, 0, 0, 255));
    // Four different bytes, so that any two swapped channels would show; the grey above has equal
    // r, g and b and can't reveal that.
    const Color c(1, 2, 3, 4);
    std::uint32_t word = 0;
    // Reads the object's memory directly, which checks the layout itself and not just what asUint
    // reports. On a little-endian machine r = 1, at the lowest address, becomes the low byte of
    // 0x04030201.
    std::memcpy(&word, &c, 4);
    EXPECT_EQ(word, 0x04030201u);
    EXPECT_EQ(c.asUint(), 0x04030201u);
}

// One zero side is enough: a 5 × 0 request must report 0 × 0, so the non-zero side isn't kept
// either. Both the plain and the filling constructor have to agree on this.
TEST(ImageConstruction, ZeroSideGivesEmptyImage) {
    for (auto [w, h] : {std::pair{0u, 5u}, std::pair{5u, 0u}, std::pair{0u, 0u}}) {
        const Image a(w, h);
        const Image b(w, h, Color(1, 2, 3, 4));
        for (const Image* image : {&a, &b}) {
            EXPECT_TRUE(image->isEmpty());
            EXPECT_EQ(image->width(), 0u);
            EXPECT_EQ(image->height(), 0u);
            EXPECT_EQ(image->memorySize(), 0u);
        }
    }
}

TEST(ImageConstruction, FilledCanvasSizes) {
    const Image canvas(128, 128, Color(0xFFFFFFFFu));
    // 128 × 128 = 16384 pixels of four bytes give 65536 bytes, and a row is 128 × 4 = 512 bytes,
    // with no padding between rows.
    EXPECT_EQ(canvas.pixelCount(), 16384u);
    EXPECT_EQ(canvas.memorySize(), 65536u);
    EXPECT_EQ(canvas.stride(), 512u);
    for (const Color& c : canvas) {
        // ASSERT stops at the first wrong pixel; EXPECT could report up to 16384 failures.
        ASSERT_EQ(c, Color(255, 255, 255, 255));
    }
}

TEST(ImageConstruction, CopiesAreDeepAndMovesLeaveTheSourceEmpty) {
    Image a = Pattern(3, 2, true);
    Image copy(a);
    // The pattern's first pixel is (0, 7, 0, 0), so after this write the two images differ only if
    // the copy has its own memory.
    copy.data()[0] = Color(9, 9, 9, 9);
    EXPECT_NE(a.data()[0], copy.data()[0]);

    Image assigned;
    assigned = a;
    EXPECT_EQ(assigned, a);
    const Image& self = assigned;
    // Self-assignment through a second name for the same object. An operator that released its
    // pixels before copying would lose them here.
    assigned = self;
    EXPECT_EQ(assigned, a);

    // The reference copy has to be taken before the move, which empties a.
    const Image expected = a;
    Image moved(std::move(a));
    EXPECT_EQ(moved, expected);
    // Reading a moved-from image is deliberate: being empty with both sides zero is part of what
    // Image must keep, not an unspecified state.
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.width(), 0u);
    EXPECT_EQ(a.height(), 0u);

    // The target already holds 25 pixels, so move assignment has to replace existing content and
    // size, not just fill an empty image.
    Image target(5, 5, Color(0u));
    target = std::move(moved);
    EXPECT_EQ(target, expected);
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_EQ(moved.width(), 0u);
}

TEST(ImageResize, ThreeArgumentFormRefillsOnlyOnSizeChange) {
    Image image = Pattern(4, 3, true);
    const Image before = image;
    // With both sides unchanged the colour is ignored and the pixels stay.
    image.resize(4, 3, Color(1, 1, 1, 1));
    EXPECT_EQ(image, before);
    // 2 × 6 has the same 12 pixels as 4 × 3, so the decision to refill must look at the sides and
    // not at the pixel count.
    image.resize(2, 6, Color(1, 2, 3, 4));
    EXPECT_EQ(image.width(), 2u);
    EXPECT_EQ(image.height(), 6u);
    for (const Color& c : image) {
        EXPECT_EQ(c, Color(1, 2, 3, 4));
    }
    image.resize(0, 6, Color(1, 2, 3, 4));
    EXPECT_TRUE(image.isEmpty());
}

TEST(ImageResize, TransparentBlackAfterOtherContent) {
    // Transparent black is served by zero-filled memory; it must be zero whatever the image held.
    Image image(3, 2, Color(9, 8, 7, 6));
    // Grows from 6 to 4096 pixels, starting from non-zero bytes, so leftovers of the old content
    // would be seen.
    image.resize(64, 64, Color(0u));
    ASSERT_EQ(image.pixelCount(), 64u * 64u);
    for (const Color& c : image) {
        ASSERT_EQ(c, Color(0u));
    }
    Image other(64, 64, Color(0u));
    EXPECT_TRUE(image == other);
    // Changes only the alpha of the last pixel, so a comparison that stopped early or skipped
    // alpha would still call the images equal.
    other[63][63] = Color(0, 0, 0, 1);
    EXPECT_FALSE(image == other);
}

TEST(ImageResize, TwoArgumentFormKeepsIndexOrder) {
    Image image = FromWords(2, 2, {1, 2, 3, 4});
    // Same pixel count in another shape: the pixels keep their index, not their x and y, so the
    // second row simply continues the first.
    image.resize(4, 1);
    EXPECT_EQ(Words(image), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    image.resize(5, 0);
    EXPECT_TRUE(image.isEmpty());
}

TEST(ImageFlipMirror, HandWorkedCases) {
    Image three = FromWords(2, 3, {1, 2, 3, 4, 5, 6});
    // Reverses the order of the rows, (1,2) (3,4) (5,6), and leaves each row as it is.
    three.flip();
    EXPECT_EQ(Words(three), (std::vector<std::uint32_t>{5, 6, 3, 4, 1, 2}));
    // Works in place on the already flipped picture: each row is reversed, so both steps together
    // reverse the whole list.
    three.mirror();
    EXPECT_EQ(Words(three), (std::vector<std::uint32_t>{6, 5, 4, 3, 2, 1}));

    // A single row has nothing to swap with under flip, nor has a single column under mirror, so
    // both must stay unchanged.
    Image row = FromWords(3, 1, {1, 2, 3});
    row.flip();
    EXPECT_EQ(Words(row), (std::vector<std::uint32_t>{1, 2, 3}));
    Image column = FromWords(1, 3, {1, 2, 3});
    column.mirror();
    EXPECT_EQ(Words(column), (std::vector<std::uint32_t>{1, 2, 3}));

    Image empty;
    // Every in-place operation must accept an image without pixels and leave it empty.
    empty.flip();
    empty.mirror();
    empty.swapRB();
    empty.fill(Color(1, 2, 3, 4));
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ImageFlipMirror, TwiceGivesTheSamePixels) {
    // Odd sides give a middle row and a middle column, which must stay in place while the others
    // trade places.
    const Image original = Pattern(17, 9, true);
    Image image = original;
    image.flip();
    // Without this check a flip that did nothing would pass the round trip below.
    EXPECT_NE(image, original);
    image.flip();
    EXPECT_EQ(image, original);
    image.mirror();
    EXPECT_NE(image, original);
    image.mirror();
    EXPECT_EQ(image, original);
}

TEST(ImageSwapRB, ExchangesFirstAndThirdByte) {
    const Image image = FromWords(1, 1, {0x04030201});
    // r = 1 and b = 3 trade places while g = 2 and a = 4 stay. swappedRB returns a new image; the
    // next line checks that the source is untouched.
    EXPECT_EQ(Words(image.swappedRB()), (std::vector<std::uint32_t>{0x04010203}));
    EXPECT_EQ(Words(image), (std::vector<std::uint32_t>{0x04030201}));
}

TEST(ImageResized, LimitsAndPlainCopies) {
    const Image source = Pattern(10, 10, true);
    // A side of 8193 is refused with an empty image, while 8192 is accepted further down.
    EXPECT_TRUE(source.resized(8193, 10).isEmpty());
    EXPECT_TRUE(source.resized(0, 10).isEmpty());
    EXPECT_TRUE(Image().resized(5, 5).isEmpty());
    // At equal size the result must be the exact source, whatever filter is asked for.
    EXPECT_EQ(source.resized(10, 10, Interpolation::Cubic), source);
    const Image big = source.resized(8192, 1, Interpolation::Nearest);
    EXPECT_EQ(big.width(), 8192u);
    EXPECT_EQ(big.height(), 1u);
}

TEST(ImageResized, AutoChoosesLanczosOrArea) {
    const Image source = Pattern(100, 100, true);
    struct Case {
        std::uint32_t w, h;
        Interpolation expected;
    };
    // Area is expected as soon as one side falls below half: 49 of 100, or a height of 10 of 100
    // even though the width doubles. Exactly half, 50 × 50, still takes Lanczos4.
    for (const Case& c : {Case{50, 50, Interpolation::Lanczos4}, Case{49, 100, Interpolation::Area},
                          Case{200, 10, Interpolation::Area}, Case{150, 120, Interpolation::Lanczos4}}) {
        const Image automatic = source.resized(c.w, c.h, Interpolation::Auto);
        EXPECT_EQ(automatic, source.resized(c.w, c.h, c.expected)) << c.w << "x" << c.h;
        const Interpolation other = c.expected == Interpolation::Area ? Interpolation::Lanczos4 : Interpolation::Area;
        // The other filter must give a different picture; otherwise the match above wouldn't prove
        // which one Auto chose.
        EXPECT_NE(automatic, source.resized(c.w, c.h, other)) << c.w << "x" << c.h;
    }
}

TEST(ImageResized, NearestDoublingRepeatsPixels) {
    const Image source = FromWords(2, 1, {0x11223344, 0x55667788});
    EXPECT_EQ(Words(source.resized(4, 1, Interpolation::Nearest)),
              (std::vector<std::uint32_t>{0x11223344, 0x11223344, 0x55667788, 0x55667788}));
}

TEST(ImageFitted, ScalesIntoTheBox) {
    struct Case {
        std::uint32_t w, h, expectedW, expectedH;
    };
    // One scale serves both sides, the smaller of the two ratios: 200 × 100 uses 64 / 200 = 0.32
    // and gives 64 × 32. For 1000 × 1 the height would be 0.064 and is held at 1. 10 × 20 is
    // enlarged by 3.2, so small images grow to the box.
    for (const Case& c : {Case{200, 100, 64, 32}, Case{100, 200, 32, 64}, Case{1000, 1, 64, 1}, Case{10, 20, 32, 64}}) {
        const Image fitted = Image(c.w, c.h, Color(1, 2, 3, 4)).fitted(64, 64);
        EXPECT_EQ(fitted.width(), c.expectedW) << c.w << "x" << c.h;
        EXPECT_EQ(fitted.height(), c.expectedH) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(Image(4, 4, Color(0u)).fitted(0, 4).isEmpty());
    EXPECT_TRUE(Image().fitted(4, 4).isEmpty());
}

TEST(ImageHalved, HandWorkedCases) {
    const Image one = FromWords(1, 1, {0x01020304});
    // A side of 1 can't be halved further, so the image comes back as it was.
    EXPECT_EQ(one.halved(), one);
    const Image nine = FromWords(3, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90});
    // With a single output pixel the sample is the top left one, not an average or the centre.
    EXPECT_EQ(Words(nine.halved()), (std::vector<std::uint32_t>{10}));
    const Image five = FromWords(5, 1, {1, 2, 3, 4, 5});
    // Samples run from the first to the last column: 5 × 1 to 2 × 1 has step (5 - 1) / (2 - 1) =
    // 4, so columns 0 and 4.
    EXPECT_EQ(Words(five.halved()), (std::vector<std::uint32_t>{1, 5}));

    // 7 × 1 to 3 × 1: step 3, so columns 0, 3 and 6 exactly.
    const Image seven = FromWords(7, 1, {0, 10, 20, 30, 40, 50, 60});
    EXPECT_EQ(Words(seven.halved()), (std::vector<std::uint32_t>{0, 30, 60}));
    // 6 × 1 to 3 × 1: step 2.5; the middle sample is halfway between 20 and 30 (all bytes,
    // truncated): 25.
    const Image six = FromWords(6, 1, {0, 10, 20, 30, 40, 50});
    EXPECT_EQ(Words(six.halved()), (std::vector<std::uint32_t>{0, 25, 50}));
    // Alpha is filtered like the other bytes.
    const Image alpha = FromWords(6, 1, {0, 0, 0xC8000000, 0x64000000, 0, 0});
    // The middle sample lies halfway between 0xC8 = 200 and 0x64 = 100, so its alpha is 150 =
    // 0x96.
    EXPECT_EQ(Words(alpha.halved())[1], 0x96000000u);
}

TEST(LinePaint, SinglePixelAndTruncatedCoordinates) {
    const Color white(255, 255, 255, 255);
    Image image(8, 8, white);
    // The colour has alpha 0 and must still be stored as given: paint overwrites pixels and
    // doesn't blend.
    Line(3.0, 4.0, 3.0, 4.0).paint(image, 1, Color(10, 20, 30, 0));
    EXPECT_EQ(Painted(image, white), (std::set<std::pair<int, int>>{{3, 4}}));
    EXPECT_EQ(image[4][3], Color(10, 20, 30, 0));

    Image other(8, 8, white);
    // Coordinates lose their fraction towards zero, giving (0,3) to (2,3), a level line. Rounding
    // would give (-1,4) to (2,3), which slopes.
    Line(-0.7, 3.9, 2.2, 3.1).paint(other, 1, Color(0, 0, 0, 255));
    EXPECT_EQ(Painted(other, white), (std::set<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
}

TEST(LinePaint, OnePixelLineIsEightConnected) {
    const Color white(255, 255, 255, 255);
    Image image(10, 10, white);
    Line(0, 0, 5, 2).paint(image, 1, Color(0, 0, 0, 255));
    // Bresenham from (0,0) to (5,2): one pixel per column, y = round(2x/5).
    EXPECT_EQ(Painted(image, white), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    Image zero(10, 10, white);
    // Thickness 0 is treated as 1, unlike the negative values, which paint nothing.
    Line(0, 0, 5, 2).paint(zero, 0, Color(0, 0, 0, 255));
    EXPECT_EQ(zero, image);
}

TEST(LinePaint, ThickDotIsRoundAndCentred) {
    const Color white(255, 255, 255, 255);
    Image image(21, 21, white);
    Line(10, 10, 10, 10).paint(image, 5, Color(1, 2, 3, 4));
    const auto dot = Painted(image, white);
    for (const auto& [x, y] : dot) {
        // No painted pixel may lie further than 3 from the centre. This loop passes trivially for
        // an empty dot; the checks after it demand that pixels were painted.
        EXPECT_LE((x - 10) * (x - 10) + (y - 10) * (y - 10), 9) << x << "," << y;
        // The centre is (10, 10), so 20 - x and 20 - y mirror the dot across its axes, and
        // swapping x and y mirrors it across the diagonal.
        EXPECT_TRUE(dot.count({20 - x, y}) && dot.count({x, 20 - y}) && dot.count({y, x})) << "not symmetric";
        EXPECT_EQ(image[y][x], Color(1, 2, 3, 4));
    }
    // Every pixel within two of the centre is covered, and the dot reaches three along the axes.
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            if ((x - 10) * (x - 10) + (y - 10) * (y - 10) <= 4) {
                EXPECT_TRUE(dot.count({x, y})) << x << "," << y;
            }
        }
    }
    for (auto [x, y] : std::vector<std::pair<int, int>>{{7, 10}, {13, 10}, {10, 7}, {10, 13}}) {
        EXPECT_TRUE(dot.count({x, y})) << x << "," << y;
    }
    // Squared distances are 9 + 9 = 18 here and 9 + 4 = 13 below, both over 9: a square brush
    // would fill these corners.
    EXPECT_FALSE(dot.count({7, 7}));
    EXPECT_FALSE(dot.count({7, 8}));
}

TEST(LinePaint, ThickSegmentsJoinAndClip) {
    const Color white(255, 255, 255, 255);
    Image joined(40, 20, white);
    // Both segments share the point (20, 10). Row 10 is the centre and row 8 lies inside the
    // thickness, so a gap at the joint would show in either row.
    Line(5, 10, 20, 10).paint(joined, 6, Color(0, 0, 0, 255));
    Line(20, 10, 35, 10).paint(joined, 6, Color(0, 0, 0, 255));
    for (int x = 5; x <= 35; ++x) {
        EXPECT_EQ(joined[10][x], Color(0, 0, 0, 255)) << x;
        EXPECT_EQ(joined[8][x], Color(0, 0, 0, 255)) << x;
    }
    // Far outside on both ends: clipped, no crash, the visible band painted.
    Image clipped(16, 16, white);
    Line(-1e6, 8, 1e6, 8).paint(clipped, 3, Color(0, 0, 0, 255));
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(clipped[8][x], Color(0, 0, 0, 255));
    }
    // The corner is eight rows above the line, far beyond a thickness of 3, so clipping mustn't
    // spill paint there.
    EXPECT_EQ(clipped[0][0], white);
}

TEST(LinePaint, OutOfRangeThicknessPaintsNothing) {
    const Color white(255, 255, 255, 255);
    // Values outside the accepted range are dropped, not clamped to the nearest allowed thickness.
    for (int thickness : {-1, 256, 100000}) {
        Image image(8, 8, white);
        Line(1, 1, 6, 6).paint(image, thickness, Color(0, 0, 0, 255));
        EXPECT_TRUE(Painted(image, white).empty()) << thickness;
    }
    Image empty;
    Line(0, 0, 5, 5).paint(empty, 3, Color(0, 0, 0, 255));
    EXPECT_TRUE(empty.isEmpty());
}

TEST(BlendColorTest, HandWorkedValues) {
    const Color dst(10, 20, 30, 77);
    // Colour comes from the source at full opacity, but alpha stays the destination's 77, as in
    // the cases below.
    EXPECT_EQ(BlendColor(dst, Color(200, 100, 50, 255), 255), Color(200, 100, 50, 77));
    EXPECT_EQ(BlendColor(dst, Color(200, 100, 50, 255), 0), dst);
    // a = 128 * 255 / 255 = 128; r = (200*128 + 10*127) / 255 = 105 (26870 / 255 = 105.37)
    EXPECT_EQ(BlendColor(dst, Color(200, 100, 50, 255), 128), Color(105, 60, 40, 77));
    // a = 255 * 100 / 255 = 100; g = (100*100 + 20*155) / 255 = 51 (13100 / 255 = 51.37)
    EXPECT_EQ(BlendColor(dst, Color(200, 100, 50, 100), 255).g, 51);
}

TEST(FileFilterTable, EntriesAsListed) {
    EXPECT_EQ(FileFilter(FileFilterKind::PNG), FileFilter(L"PNG (*.png)", L"*.png"));
    EXPECT_EQ(FileFilter(FileFilterKind::JPEG), FileFilter(L"JPEG (*.jpg;*.jpeg)", L"*.jpg;*.jpeg"));
    EXPECT_EQ(FileFilter(FileFilterKind::AllImagesBasic).pattern, L"*.bmp;*.png;*.jpg;*.jpeg;*.gif");
    EXPECT_EQ(FileFilter(FileFilterKind::AllImages).pattern,
              L"*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tga;*.dds;*.webp;*.jp2;*.tif;*.tiff;*.ppm");
    EXPECT_EQ(FileFilter(FileFilterKind::AllImages).description, L"すべての画像ファイル");
    EXPECT_EQ(FileFilter(FileFilterKind::AllSounds).pattern, L"*.wav;*.mp3;*.ogg;*.m4a;*.wma");
    EXPECT_EQ(FileFilter(FileFilterKind::AllFiles), FileFilter(L"すべての形式", L"*.*"));
    // The cast pins the numeric value of the kind, so inserting an enumerator before it would
    // break this line.
    EXPECT_EQ(FileFilter(static_cast<FileFilterKind>(7)), FileFilter(L"JPEG2000 (*.jp2)", L"*.jp2"));
    // This value yields the same filter as the default constructor.
    EXPECT_EQ(FileFilter(static_cast<FileFilterKind>(26)), FileFilter());
}

namespace {

// The opener of the engine's modules loaded on first use takes only modules of this build.
TEST(EngineModules, OnlyAModuleOfThisBuildIsOpened) {
    using orb::platform::OpenEngineModule;
    using orb::platform::PixelOperationsTable;
    std::string error;
    // A file that can't be found gives a null pointer and a message that names it.
    EXPECT_EQ(OpenEngineModule("orbel-missing.so", sizeof(PixelOperationsTable), error), nullptr);
    EXPECT_NE(error.find("orbel-missing.so"), std::string::npos) << error;
    // The caller passes the table size it was compiled with. Eight bytes too many must be refused;
    // the same module opens below with the right size, so the size alone is the cause.
    EXPECT_EQ(OpenEngineModule("orbel-opencv.so", sizeof(PixelOperationsTable) + 8, error), nullptr);
    EXPECT_NE(error.find("does not belong to this build"), std::string::npos) << error;
    const auto* table =
        static_cast<const PixelOperationsTable*>(OpenEngineModule("orbel-opencv.so", sizeof(PixelOperationsTable), error));
    // ASSERT, because the next line dereferences the table.
    ASSERT_NE(table, nullptr) << error;
    EXPECT_FALSE(table->version().empty());
}

} // namespace
