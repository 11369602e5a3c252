/*
 * Offers the picture types for the open dialog and turns a chosen path into either an image or a
 * refusal text. AskPictureToOpen only yields a path; loading it is left to ReadPicture. There,
 * each failed check fills refusal and returns early, so a caller gets one or the other.
 */
#include "OpenFlow.hpp"

#include "PictureFile.hpp"

#include "Orbel/Dialog.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Text.hpp"

#include <iterator>

namespace tessel {

std::vector<orb::FileFilter> OpenFilters() {
    using orb::FileFilterKind;
    std::vector<orb::FileFilter> filters{{L"すべての画像", orb::FileFilter(FileFilterKind::AllImages).pattern}};
    const FileFilterKind formats[] = {
        FileFilterKind::PNG, FileFilterKind::BMP,      FileFilterKind::JPEG, FileFilterKind::GIF,
        FileFilterKind::TGA, FileFilterKind::DDS,      FileFilterKind::WebP, FileFilterKind::JPEG2000,
        FileFilterKind::TIFF, FileFilterKind::PPM,
    };
    // Builds one filter from each kind, in the order of the array, behind the combined entry.
    filters.insert(filters.end(), std::begin(formats), std::end(formats));
    return filters;
}

OpenedPicture ReadPicture(const std::wstring& path) {
    OpenedPicture result;
    const std::wstring opening = L"ファイル \"" + FileNameOf(path) + L"\" を開けませんでした。\n";
    orb::Image image = orb::Image::load(path);
    if (image.isEmpty()) {
        // The entry's kind is examined only once loading has given nothing, to choose the wording.
        if (orb::FileSystem::Exists(path) && !orb::FileSystem::IsRegularFile(path)) {
            result.refusal = opening + L"通常のファイルではありません（フォルダ、名前付きパイプ、デバイスは開けません）。";
        } else {
            result.refusal = opening + L"画像として読み込めません（対応していない形式か、壊れたファイルです）。";
        }
        return result;
    }
    // The limit is inclusive: 1024 × 1024 passes, 1025 × 10 is refused.
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide) {
        result.refusal = opening + orb::Format(L"画像が大きすぎます（", image.width(), L" × ", image.height(),
                                               L" ピクセル。開けるのは ", MaxPictureSide, L" × ", MaxPictureSide,
                                               L" ピクセルまでです）。");
        return result;
    }
    // Moved in only after the last check, which keeps image empty in refused results.
    result.image = std::move(image);
    return result;
}

std::optional<std::wstring> AskPictureToOpen() { return orb::Dialog::GetOpenPath(OpenFilters(), L"開く"); }

} // namespace tessel
