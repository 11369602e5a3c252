/*
 * Reads and writes GIF and TIFF pictures by handing whole files in memory to the codecs. Reading
 * goes by the file's first bytes, whatever its extension, and other formats give an empty result.
 * The availability flags, settled in init, are checked here for saving and encoding but not for
 * reading.
 */
#include "Image/CGDIPlus.hpp"

#include "Image/Codecs/CodecSupport.hpp"
#include "Image/ImageLibraries.hpp"
#include "FileSystem/ReplacingFile.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"

#include <gif_lib.h>

#include <cstring>

namespace orb {

namespace {

enum class Container { GIF, TIFF, Other };

// The length is tested before each comparison, so short or empty input is Other. TIFF has two
// signatures, "II" for little-endian and "MM" for big-endian files; memcmp is needed because both
// contain a zero byte.
Container Identify(const codec::Bytes& bytes) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "GIF", 3) == 0) {
        return Container::GIF;
    }
    if (bytes.size() >= 4 &&
        (std::memcmp(bytes.data(), "II*\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0*", 4) == 0)) {
        return Container::TIFF;
    }
    return Container::Other;
}

// A file that cannot be opened gives no bytes, which Identify turns into Other, so callers need no
// separate error path.
codec::Bytes ReadFile(const std::wstring& path) {
    BinaryReader reader(path);
    return reader.isOpened() ? reader.readAll() : codec::Bytes();
}

} // namespace

// The force flags keep the caller's choice, from which init works the availability out again.
CGDIPlus::CGDIPlus(bool tiffAvailable, bool gifAvailable)
    : m_forceNoTIFF(!tiffAvailable), m_forceNoGIF(!gifAvailable), m_tiffAvailable(tiffAvailable),
      m_gifAvailable(gifAvailable) {}

CGDIPlus::~CGDIPlus() = default;

bool CGDIPlus::init() {
    // libtiff is in a module of its own, checked with the engine folder at start-up and loaded
    // with the first TIFF picture.
    m_tiffAvailable = !m_forceNoTIFF;
    // Decided by the giflib version compiled against; a major version below 5 turns GIF writing
    // off.
    m_gifAvailable = !m_forceNoGIF && GIFLIB_MAJOR >= 5;
    if (!m_tiffAvailable) {
        Log(LogLevel::Warning, L"GDI+: TIFF 画像に対応していません。");
    }
    if (!m_gifAvailable) {
        Log(LogLevel::Warning, L"GDI+: GIF 画像に対応していません。");
    }
    RegisterImageLibraries();
    return true;
}

// Reads the size through the codecs' size functions, without asking for a decoded image; {0, 0}
// means failure.
Point CGDIPlus::getSize(const std::wstring& path) {
    const codec::Bytes bytes = ReadFile(path);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool ok = false;
    switch (Identify(bytes)) {
    case Container::GIF: ok = codec::ReadGIFSize(bytes, width, height); break;
    case Container::TIFF: ok = codec::ReadTIFFSize(bytes, width, height); break;
    default: break;
    }
    // Larger values would not fit the signed 32-bit coordinates of Point.
    if (!ok || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        return Point{0, 0};
    }
    return Point{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

Image CGDIPlus::load(const std::wstring& path) {
    const codec::Bytes bytes = ReadFile(path);
    switch (Identify(bytes)) {
    case Container::GIF: return codec::DecodeGIF(bytes);
    case Container::TIFF: return codec::DecodeTIFF(bytes);
    default: return {};
    }
}

// An unavailable format or an empty image is refused before the file is touched.
bool CGDIPlus::saveTIFF(const std::wstring& path, const Image& image) {
    if (!m_tiffAvailable || image.isEmpty()) {
        return false;
    }
    return WriteFileReplacing(path, codec::EncodeTIFF(image));
}

bool CGDIPlus::saveGIF(const std::wstring& path, const Image& image) {
    if (!m_gifAvailable || image.isEmpty()) {
        return false;
    }
    return WriteFileReplacing(path, codec::EncodeGIF(image));
}

// An empty vector tells the caller that the format is unavailable.
std::vector<std::uint8_t> CGDIPlus::encodeTIFF(const Image& image) {
    return m_tiffAvailable ? codec::EncodeTIFF(image) : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> CGDIPlus::encodeGIF(const Image& image) {
    return m_gifAvailable ? codec::EncodeGIF(image) : std::vector<std::uint8_t>();
}

// Appends to images and keeps what is already there; when no frame decodes, the list is unchanged
// and the result is false.
bool CGDIPlus::loadFrames(const std::wstring& path, std::vector<Image>& images) {
    const codec::Bytes bytes = ReadFile(path);
    std::vector<Image> frames;
    switch (Identify(bytes)) {
    case Container::GIF: frames = codec::DecodeGIFFrames(bytes); break;
    case Container::TIFF: frames = codec::DecodeTIFFFrames(bytes); break;
    default: break;
    }
    if (frames.empty()) {
        return false;
    }
    // Frames are moved because the local list is dropped right after.
    for (Image& frame : frames) {
        images.push_back(std::move(frame));
    }
    return true;
}

// One delay, in milliseconds, is passed for the whole animation.
bool CGDIPlus::saveAnimatedGIF(const std::wstring& path, const std::vector<Image>& images, std::uint32_t delayMs) {
    if (!m_gifAvailable) {
        return false;
    }
    return WriteFileReplacing(path, codec::EncodeAnimatedGIF(images, delayMs));
}

} // namespace orb
