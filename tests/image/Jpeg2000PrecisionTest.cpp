#include "ImageTestSupport.hpp"

#include <sstream>

namespace {

using orb::Image;
using namespace orb::test;

// The reader's rule for components deeper than 8 bits: shift right by (precision − 8), rounding
// by the highest dropped bit, clamped to a byte.
int Rounded12To8(int sample) { return std::min(255, (sample >> 4) + ((sample >> 3) & 1)); }

TEST(Jpeg2000Precision, TwelveBitGreySamplesRoundByTheHighestDroppedBit) {
    const std::string dir = ScratchDir();
    // 12-bit grey samples, among them the edge cases 0x0FFF, 0x0007 and 0x0008 (ImageMagick's
    // encoder moves small values by a step or two, so the stored samples are read back below).
    WriteText(dir + "/g12.pgm", "P2\n10 1\n4095\n4095 9 10 11 12 4088 2048 0 1000 23\n");
    ASSERT_EQ(orb::test::Run("convert '" + dir + "/g12.pgm' -depth 12 -quality 0 '" + dir + "/g12.jp2' 2>/dev/null"),
              0);

    // The samples as stored, decoded independently (Pillow over OpenJPEG gives them as 16-bit,
    // shifted left by 4).
    ASSERT_EQ(orb::test::Run(
                  "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + dir +
                  "/g12.jp2'); assert im.mode == 'I;16'; print(' '.join(str(v >> 4) for v in im.getdata()))\" > '" +
                  dir + "/samples.txt'"),
              0);
    std::vector<int> samples;
    const auto bytes = ReadBytes(dir + "/samples.txt");
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    for (int v; text >> v;)
        samples.push_back(v);
    ASSERT_EQ(samples.size(), 10u);
    // The edge cases are really in the file.
    EXPECT_EQ(samples[0], 0x0FFF);
    EXPECT_NE(std::find(samples.begin(), samples.end(), 7), samples.end());
    EXPECT_NE(std::find(samples.begin(), samples.end(), 8), samples.end());

    const Image image = Image::load(Wide(dir + "/g12.jp2"));
    ASSERT_EQ(image.width(), 10u);
    ASSERT_EQ(image.height(), 1u);
    for (std::size_t x = 0; x < samples.size(); ++x) {
        const int expected = Rounded12To8(samples[x]);
        const orb::Color c = image[0][x];
        EXPECT_EQ(c.r, expected) << "sample " << samples[x];
        EXPECT_EQ(c.g, expected) << "sample " << samples[x];
        EXPECT_EQ(c.b, expected) << "sample " << samples[x];
        EXPECT_EQ(c.a, 255);
    }
    EXPECT_EQ(Rounded12To8(0x0FFF), 255);
    EXPECT_EQ(Rounded12To8(0x0007), 0);
    EXPECT_EQ(Rounded12To8(0x0008), 1);
}

} // namespace
