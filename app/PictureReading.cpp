// The editor's decision on a file to open, apart from the dialogs and the window: the command
// line, Ctrl+O and a drop all come here, and so does the open-path fuzzer.

#include "OpenFlow.hpp"

#include "PictureFile.hpp"

#include "Orbel/FileSystem.hpp"
#include "Orbel/Text.hpp"

namespace tessel {

OpenedPicture ReadPicture(const std::wstring& path) {
    OpenedPicture result;
    const std::wstring opening = L"ファイル \"" + FileNameOf(path) + L"\" を開けませんでした。\n";
    orb::Image image = orb::Image::load(path);
    if (image.isEmpty()) {
        if (orb::FileSystem::Exists(path) && !orb::FileSystem::IsRegularFile(path)) {
            result.refusal = opening + L"通常のファイルではありません（フォルダ、名前付きパイプ、デバイスは開けません）。";
        } else {
            result.refusal = opening + L"画像として読み込めません（対応していない形式か、壊れたファイルです）。";
        }
        return result;
    }
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide) {
        result.refusal = opening + orb::Format(L"画像が大きすぎます（", image.width(), L" × ", image.height(),
                                               L" ピクセル。開けるのは ", MaxPictureSide, L" × ", MaxPictureSide,
                                               L" ピクセルまでです）。");
        return result;
    }
    result.image = std::move(image);
    return result;
}

} // namespace tessel
