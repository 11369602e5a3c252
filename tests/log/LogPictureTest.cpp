/*
 * Takes picture entries through the real encoder and back: a test writes one picture, closes the
 * log and looks at the HTML entry left in the file. Two tests split the entry with a regular
 * expression and let Pillow decode the embedded bytes, so size and format are checked in the
 * markup and in the picture itself. Standard error is captured around the writes because the
 * entry's text is echoed there. Reading the body destroys the logger, so settings and writes have
 * to come first.
 */
#include <regex>

#include <gtest/gtest.h>

#include "Image/ImageLibraries.hpp"
#include "Orbel/Image.hpp"
#include "log/LogFixture.hpp"

using orbtest::CommandOutput;
using orbtest::LoggerTest;
using orbtest::WriteBytes;

namespace {

struct Embedded {
    std::string subtype;
    int width = 0;
    int height = 0;
    std::string decoded; // "FORMAT width height" as Pillow reads the picture
    std::string text;
};

class PictureEntries : public LoggerTest {
protected:
    void SetUp() override {
        LoggerTest::SetUp();
        orb::RegisterImageLibraries(); // installs the picture encoder
    }

    // The one picture entry of the finished log, decoded by Pillow as the independent reference.
    Embedded finishAndDecode() {
        const std::string body = finishBody();
        const std::regex entry(
            R"re(<p class="info"><img src="data:image/(\w+);base64,([A-Za-z0-9+/=]*)" width="(\d+)" height="(\d+)">(.*)</p>\n)re");
        std::smatch m;
        Embedded out;
        // The whole body has to match, so a second entry or a stray line also ends up here; the
        // body then travels in `text`, where a failed expectation prints it.
        if (!std::regex_match(body, m, entry)) {
            out.text = "<no picture entry>" + body;
            return out;
        }
        out.subtype = m[1];
        out.width = std::stoi(m[3]);
        out.height = std::stoi(m[4]);
        out.text = m[5];
        // The Base64 text goes through a file, which keeps it clear of the length limit of a
        // command line.
        WriteBytes(folder / "picture.b64", m[2]);
        out.decoded = CommandOutput("/usr/bin/python3 -c \"import base64,io,sys; from PIL import Image; "
                                    "im = Image.open(io.BytesIO(base64.b64decode(open(sys.argv[1]).read()))); "
                                    "print(im.format, im.size[0], im.size[1])\" '" +
                                    orb::WideToNarrow(folder / "picture.b64") + "'");
        return out;
    }
};

TEST_F(PictureEntries, LargePictureIsFittedAndEmbeddedAsJpeg) {
    ::testing::internal::CaptureStderr();
    // Both sides are halved: the longer one, 320, comes down to 160 and the 2:1 shape stays.
    logger->writeImage(L"shot <1>", orb::Image(320, 160, orb::Color(255, 0, 0)), 5);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info]shot <1>\n");
    const Embedded picture = finishAndDecode();
    EXPECT_EQ(picture.subtype, "jpeg");
    EXPECT_EQ(picture.width, 160);
    EXPECT_EQ(picture.height, 80);
    EXPECT_EQ(picture.decoded, "JPEG 160 80\n");
    EXPECT_EQ(picture.text, "shot &lt;1&gt;");
}

TEST_F(PictureEntries, SmallPictureKeepsItsSizeAndQuality100GivesPng) {
    logger->setImageQuality(100);
    ::testing::internal::CaptureStderr();
    // Both sides are already under 160, and a picture is never enlarged to reach it.
    logger->writeImage(L"p", orb::Image(100, 100, orb::Color(0, 0, 255, 128)), 5);
    ::testing::internal::GetCapturedStderr();
    const Embedded picture = finishAndDecode();
    EXPECT_EQ(picture.subtype, "png");
    EXPECT_EQ(picture.width, 100);
    EXPECT_EQ(picture.height, 100);
    EXPECT_EQ(picture.decoded, "PNG 100 100\n");
}

TEST_F(PictureEntries, EmptyPictureGivesAnEmptyDataUri) {
    ::testing::internal::CaptureStderr();
    logger->writeImage(L"none", orb::Image(), 5);
    const std::string debug = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(debug.starts_with("[info]none\n[fail]")) << debug; // the encoder's own failure follows
    const std::string body = finishBody();
    EXPECT_NE(body.find("<p class=\"info\"><img src=\"data:image/jpeg;base64,\" width=\"0\" height=\"0\">none</p>\n"),
              std::string::npos)
        << body;
}

} // namespace
