/*
 * Turns a file filter kind into the description and wildcard pattern of a file dialog, by using
 * the kind's number as an index into a constant table.
 */
#include "Orbel/Image.hpp"

#include <array>

namespace orb {

namespace {

struct FilterEntry {
    const wchar_t* description;
    const wchar_t* pattern;
};

// Position is the key: entry n serves the kind with value n, so a new kind needs its row at the
// same place. Some rows share a description and differ only in their patterns. Missing rows would
// compile as null pointers, while surplus ones are rejected.
constexpr std::array<FilterEntry, FileFilterKindCount> FilterTable = {{
    {L"BMP (*.bmp)", L"*.bmp"},
    {L"PNG (*.png)", L"*.png"},
    {L"JPEG (*.jpg;*.jpeg)", L"*.jpg;*.jpeg"},
    {L"GIF (*.gif)", L"*.gif"},
    {L"TGA (*.tga)", L"*.tga"},
    {L"DDS (*.dds)", L"*.dds"},
    {L"WebP (*.webp)", L"*.webp"},
    {L"JPEG2000 (*.jp2)", L"*.jp2"},
    {L"TIFF (*.tif;*.tiff)", L"*.tif;*.tiff"},
    {L"PPM (*.ppm)", L"*.ppm"},
    {L"すべての画像ファイル", L"*.bmp;*.png;*.jpg;*.jpeg;*.gif"},
    {L"すべての画像ファイル", L"*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tga;*.dds;*.webp;*.jp2;*.tif;*.tiff;*.ppm"},
    {L"WAVE (*.wav)", L"*.wav"},
    {L"MP3 (*.mp3)", L"*.mp3"},
    {L"Ogg Vorbis (*.ogg)", L"*.ogg"},
    {L"AAC (*.m4a)", L"*.m4a"},
    {L"WMA (*.wma)", L"*.wma"},
    {L"すべてのサウンドファイル", L"*.wav;*.mp3;*.ogg"},
    {L"すべてのサウンドファイル", L"*.wav;*.mp3;*.ogg;*.m4a;*.wma"},
    {L"MIDI (*.mid;*.midi)", L"*.mid;*.midi"},
    {L"テキストファイル (*.txt)", L"*.txt"},
    {L"INI ファイル (*.ini)", L"*.ini"},
    {L"XML ファイル (*.xml)", L"*.xml"},
    {L"CSV ファイル (*.csv)", L"*.csv"},
    {L"AVI ファイル (*.avi)", L"*.avi"},
    {L"すべての形式", L"*.*"},
}};

} // namespace

FileFilter::FileFilter(FileFilterKind kind) {
    const auto index = static_cast<std::int32_t>(kind);
    // A number outside the table, such as a negative one, assigns neither member.
    if (index >= 0 && index < FileFilterKindCount) {
        description = FilterTable[static_cast<std::size_t>(index)].description;
        pattern = FilterTable[static_cast<std::size_t>(index)].pattern;
    }
}

} // namespace orb
