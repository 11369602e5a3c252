/*
 * Reports the image libraries to the log's credits and gives the log a way to turn an image into
 * PNG or JPEG bytes. Libraries that are already linked are credited at once, while those loaded on
 * demand hand over a callback that asks for the version at first use. The helpers above the
 * registration bring the different version styles (text, packed bytes, decimal digits) into one
 * dotted form.
 */
#include "Image/ImageLibraries.hpp"

#include "Orbel/Image.hpp"
#include "Orbel/Text.hpp"
#include "Core/Log/LibraryCredits.hpp"
#include "Core/Log/LogPictureEncoder.hpp"
#include "Platform/PixelOperations.hpp"
#include "Platform/TiffPictures.hpp"

#include <gif_lib.h>
#include <jconfig.h>
#include <libimagequant.h>
#include <openjpeg.h>
#include <png.h>
#include <webp/decode.h>
#include <zlib.h>

#include <algorithm>
#include <string>

namespace orb {

namespace {

// Widens char by char without decoding, which is enough for plain ASCII version strings.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

#define ORB_STRINGIFY_VALUE(x) #x
// The extra level expands the macro argument before it is quoted; with a single level the text
// would be the macro's name instead of its value.
#define ORB_STRINGIFY(x) ORB_STRINGIFY_VALUE(x)
constexpr const char* TurboVersionText = ORB_STRINGIFY(LIBJPEG_TURBO_VERSION);

// One byte per part: 0x010302 gives "1.3.2".
std::wstring PackedVersion(int packed) {
    return std::to_wstring((packed >> 16) & 0xFF) + L"." + std::to_wstring((packed >> 8) & 0xFF) + L"." +
        std::to_wstring(packed & 0xFF);
}

LogPicture EncodePictureForLog(const Image& image, std::int32_t maxSide, std::int32_t quality) {
    // At least 1, because a negative limit would turn into a huge unsigned one and switch the
    // shrinking off.
    const std::uint32_t side = static_cast<std::uint32_t>(std::max<std::int32_t>(maxSide, 1));
    // Declared outside the if so that the pointer to it stays valid below; an image that already
    // fits is encoded without a copy.
    Image fitted;
    const Image* picture = &image;
    if (image.width() > side || image.height() > side) {
        fitted = image.fitted(side, side, Interpolation::Auto);
        picture = &fitted;
    }
    LogPicture out;
    // Quality 100 asks for lossless PNG; other values go to the JPEG encoder.
    out.png = quality == 100;
    out.bytes = out.png ? picture->encodePNG(0xF8) : picture->encodeJPEG(quality);
    out.width = static_cast<std::int32_t>(picture->width());
    out.height = static_cast<std::int32_t>(picture->height());
    return out;
}

} // namespace

void RegisterImageLibraries() {
    // OpenCV is loaded with the first resampling or line; a run that does neither does not name it.
    AddLibraryCreditOnUse(L"OpenCV", [] { return Widen(platform::PixelLibraryVersion()); });
    AddLibraryCredit(L"libpng", Widen(png_get_libpng_ver(nullptr)));
    AddLibraryCredit(L"zlib", Widen(zlibVersion()));
    AddLibraryCredit(L"libjpeg-turbo", Widen(TurboVersionText));
    AddLibraryCredit(L"OpenJPEG", Widen(opj_version()));
    AddLibraryCredit(L"libwebp", PackedVersion(WebPGetDecoderVersion()));
    AddLibraryCredit(L"giflib",
                     std::to_wstring(GIFLIB_MAJOR) + L"." + std::to_wstring(GIFLIB_MINOR) + L"." +
                         std::to_wstring(GIFLIB_RELEASE));
    // libtiff too is loaded with the first TIFF picture.
    AddLibraryCreditOnUse(L"libtiff", [] { return Widen(platform::TiffLibraryVersion()); });
    // Decimal packing: 21203 gives 2, then 212 % 100 = 12, then 3, so "2.12.3".
    const int quant = liq_version();
    AddLibraryCredit(L"libimagequant",
                     std::to_wstring(quant / 10000) + L"." + std::to_wstring(quant / 100 % 100) + L"." +
                         std::to_wstring(quant % 100));
    SetLogPictureEncoder(&EncodePictureForLog);
}

} // namespace orb
