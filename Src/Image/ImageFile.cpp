// Loading, saving and in-memory encoding of images: format recognition and dispatch to the
// codecs.

#include "Orbel/FileSystem.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Log.hpp"

#include "Image/CGDIPlus.hpp"
#include "Image/Codecs/CodecSupport.hpp"
#include "FileSystem/ReplacingFile.hpp"
#include "FileSystem/SaveError.hpp"

#include <cstring>

namespace orb {

namespace {

// Lowercases the ASCII letters A to Z only.
std::wstring LowerAscii(std::wstring text) {
    // The parameter is taken by value, so the caller's string is untouched while this loop edits
    // the copy in place.
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c + 32);
        }
    }
    return text;
}

// The size test must come first: with a text shorter than the suffix, the unsigned subtraction
// would wrap to a huge position and compare would throw.
bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Not owned. Null means that no engine has installed a subsystem, and GDIPlus() then falls back to
// its own.
IOrbelGDIPlus* g_gdiPlus = nullptr;

// The engine's GDI+ subsystem, or a stand-alone one when no engine runs (tools, tests).
IOrbelGDIPlus& GDIPlus() {
    if (g_gdiPlus != nullptr) {
        return *g_gdiPlus;
    }
    // Built on the first call that finds nothing installed, then kept for the rest of the process,
    // even if an engine installs its own later.
    static CGDIPlus standalone;
    return standalone;
}

// Rewinds first, so the result is the whole file however much of it a format check has already
// read.
codec::Bytes ReadWholeFile(BinaryReader& reader) {
    reader.setPosition(0);
    return reader.readAll();
}

// Opens the file anew for callers that have closed their reader. A file that can't be opened gives
// empty bytes, so the decoder has to cope with empty input.
codec::Bytes ReadWholeFile(const std::wstring& path) {
    BinaryReader reader(path);
    if (!reader.isOpened()) {
        return {};
    }
    return reader.readAll();
}

// Chooses the fixed settings that save() uses, such as filter mask 0xF8 for PNG and quality 90 for
// JPEG. GIF and TIFF don't belong here: save() sends them to GDI+, and in this switch they would
// fall to the default and come out as BMP.
codec::Bytes Encode(const Image& image, ImageFormat format) {
    switch (format) {
    case ImageFormat::DDS: return codec::EncodeDDS(image);
    case ImageFormat::PNG: return codec::EncodePNG(image, 0xF8);
    case ImageFormat::JPEG: return codec::EncodeJPEG(image, 90);
    case ImageFormat::JPEG2000: return codec::EncodeJPEG2000(image, 10.0);
    case ImageFormat::WebP: return codec::EncodeWebP(image, 95.0, 1);
    case ImageFormat::TGA: return codec::EncodeTGA(image);
    case ImageFormat::PPM: return codec::EncodePPM(image);
    case ImageFormat::BMP:
    case ImageFormat::Unspecified:
    default: return codec::EncodeBMP(image);
    }
}

} // namespace

// Keeps the bare pointer without taking ownership. The owner must pass null before it destroys the
// object, or later GIF and TIFF work would use a dangling pointer.
void InstallGdiPlus(IOrbelGDIPlus* gdiPlus) { g_gdiPlus = gdiPlus; }

// Only the text after the last dot of the file name counts, in either case: "a.b/shot.PNG" gives
// PNG, while "a.b/shot" gives Unspecified because the folder is cut off before the dot is searched
// for.
ImageFormat ImageFormatFromExtension(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"/\\");
    const std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : LowerAscii(name.substr(dot + 1));

    static const struct {
        const wchar_t* extension;
        ImageFormat format;
    } table[] = {
        {L"dds", ImageFormat::DDS},   {L"png", ImageFormat::PNG},      {L"jpg", ImageFormat::JPEG},
        {L"jpeg", ImageFormat::JPEG}, {L"jp2", ImageFormat::JPEG2000}, {L"bmp", ImageFormat::BMP},
        {L"webp", ImageFormat::WebP}, {L"gif", ImageFormat::GIF},      {L"tif", ImageFormat::TIFF},
        {L"tiff", ImageFormat::TIFF}, {L"tga", ImageFormat::TGA},      {L"ppm", ImageFormat::PPM},
    };
    for (const auto& entry : table) {
        if (extension == entry.extension) {
            return entry.format;
        }
    }
    return ImageFormat::Unspecified;
}

// Goes by the leading bytes first and uses the file name only for TGA and PPM, so a PNG named
// "x.tga" is still seen as PNG. The reader is left at the start of the file.
ImageFormat DetectImageFormat(BinaryReader& reader) {
    std::uint8_t head[16] = {};
    reader.setPosition(0);
    const std::int64_t count = reader.read(head, 16);
    reader.setPosition(0);
    // The signature tests below reach as far as byte 14, so a full head spares them separate
    // length checks. A shorter file is Unspecified whatever its name.
    if (count < 16) {
        return ImageFormat::Unspecified;
    }
    // Lengths are passed explicitly because some signatures contain zero bytes, which would end a
    // string comparison early. Offset plus length must stay within the 16 bytes of head.
    auto starts = [&head](const char* signature, std::size_t length, std::size_t offset = 0) {
        return std::memcmp(head + offset, signature, length) == 0;
    };
    if (starts("DDS ", 4)) {
        return ImageFormat::DDS;
    }
    if (starts("\x89PNG\r\n\x1A\n", 8)) {
        return ImageFormat::PNG;
    }
    // A JPEG stream opens with FF D8, which falls in this range; the second byte is accepted from
    // C0 to FE.
    if (head[0] == 0xFF && head[1] >= 0xC0 && head[1] <= 0xFE) {
        return ImageFormat::JPEG;
    }
    if (starts("\x00\x00\x00\x0CjP  \r\n\x87\n", 12)) {
        return ImageFormat::JPEG2000;
    }
    if (starts("BM", 2)) {
        return ImageFormat::BMP;
    }
    // RIFF is a container that other formats such as WAV share, so the form type at byte 8 and the
    // start of the first chunk's name at byte 12 must match too. "VP8" covers the chunks "VP8 ",
    // "VP8L" and "VP8X".
    if (starts("RIFF", 4) && starts("WEBP", 4, 8) && starts("VP8", 3, 12)) {
        return ImageFormat::WebP;
    }
    if (starts("GIF", 3)) {
        return ImageFormat::GIF;
    }
    // The two TIFF byte orders: II is little-endian and MM big-endian, each followed by the number
    // 42 in that order.
    if (starts("II*\x00", 4) || starts("MM\x00*", 4)) {
        return ImageFormat::TIFF;
    }
    // TGA has no signature at its start, so the name decides, and only after every signature above
    // has failed. PPM needs both the extension and the text header "P3"; a binary "P6" file ends
    // up Unspecified.
    const std::wstring lowered = LowerAscii(reader.path());
    if (EndsWith(lowered, L".tga")) {
        return ImageFormat::TGA;
    }
    if (EndsWith(lowered, L".ppm") && starts("P3", 2)) {
        return ImageFormat::PPM;
    }
    return ImageFormat::Unspecified;
}

Image Image::load(const std::wstring& path) {
    BinaryReader reader(path);
    if (!reader.isOpened()) {
        Log(LogLevel::Fail, L"Image::load() : ファイル\"" + path + L"\" を開けませんでした。");
        return {};
    }
    // The content picks the decoder, so a file with a misleading extension still loads. A file
    // that isn't recognised gives an empty image and a log entry.
    switch (DetectImageFormat(reader)) {
    case ImageFormat::DDS: return codec::DecodeDDS(ReadWholeFile(reader));
    case ImageFormat::JPEG: return codec::DecodeJPEG(ReadWholeFile(reader));
    case ImageFormat::JPEG2000: return codec::DecodeJPEG2000(ReadWholeFile(reader));
    case ImageFormat::BMP: return codec::DecodeBMP(ReadWholeFile(reader));
    case ImageFormat::WebP: return codec::DecodeWebP(ReadWholeFile(reader));
    case ImageFormat::TGA: return codec::DecodeTGA(ReadWholeFile(reader));
    // From here on the file is opened again by its path, here or inside GDI+, so this reader is
    // closed first.
    case ImageFormat::PNG: reader.close(); return codec::DecodePNG(ReadWholeFile(path));
    case ImageFormat::PPM: reader.close(); return codec::DecodePPM(ReadWholeFile(path));
    case ImageFormat::GIF:
    case ImageFormat::TIFF: reader.close(); return GDIPlus().load(path);
    case ImageFormat::Unspecified:
    default: Log(LogLevel::Fail, L"Image::load() : ファイル\"" + path + L"\" 不明な画像フォーマットです。"); return {};
    }
}

bool Image::save(const std::wstring& path, ImageFormat format) const {
    // Clears the reason left by an earlier save; otherwise the check at the end would take it for
    // the reason of this one.
    ClearLastSaveError();
    if (isEmpty()) {
        Log(LogLevel::Fail, L"Image::save(\"" + path + L"\"): 空のイメージは保存できません。");
        SetLastSaveError(L"空のイメージは保存できません");
        return false;
    }
    // An explicit format wins over the extension: PNG saved to "a.jpg" holds PNG data. An unknown
    // extension leaves Unspecified, which Encode() writes as BMP.
    if (format == ImageFormat::Unspecified) {
        format = ImageFormatFromExtension(path);
    }
    bool saved;
    switch (format) {
    case ImageFormat::GIF: saved = GDIPlus().saveGIF(path, *this); break;
    case ImageFormat::TIFF: saved = GDIPlus().saveTIFF(path, *this); break;
    // An encoder that fails gives empty bytes, which WriteFileReplacing refuses before it touches
    // the disk, so a picture already at the path survives.
    default: saved = WriteFileReplacing(path, Encode(*this, format)); break;
    }
    // A failure before any file was touched (no encoder, an encoder that failed) has no reason
    // of the file system's.
    if (!saved && FileSystem::LastSaveError().empty()) {
        SetLastSaveError(L"画像をこの形式に変換できませんでした");
    }
    return saved;
}

// An empty result means failure. Unlike save(), this leaves the last save error alone, since no
// file is involved.
std::vector<std::uint8_t> Image::encodePNG(std::uint32_t filterMask) const {
    if (isEmpty()) {
        Log(LogLevel::Fail, L"Image::encodePNG(): 空のイメージはエンコードできません。");
        return {};
    }
    return codec::EncodePNG(*this, filterMask);
}

// Follows the same rule as encodePNG(): an empty image is logged and gives empty bytes. The
// quality goes to the codec unchanged.
std::vector<std::uint8_t> Image::encodeJPEG(int quality) const {
    if (isEmpty()) {
        Log(LogLevel::Fail, L"Image::encodeJPEG(): 空のイメージはエンコードできません。");
        return {};
    }
    return codec::EncodeJPEG(*this, quality);
}

} // namespace orb
