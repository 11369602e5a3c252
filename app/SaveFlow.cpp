/*
 * Saves the canvas to a given path or to one chosen in a dialog. SaveCanvas() asks for the path
 * and hands it to SaveCanvasTo(), which tells a failure only through `report`, so that part works
 * without a dialog when given another callback.
 */
#include "SaveFlow.hpp"

#include "Orbel/Dialog.hpp"
#include "Orbel/FileSystem.hpp"

namespace tessel {

std::vector<orb::FileFilter> SaveFilters() {
    using orb::FileFilterKind;
    const FileFilterKind order[] = {
        FileFilterKind::PNG,  FileFilterKind::BMP, FileFilterKind::JPEG,      FileFilterKind::GIF,
        FileFilterKind::TGA,  FileFilterKind::DDS, FileFilterKind::WebP,      FileFilterKind::JPEG2000,
        FileFilterKind::TIFF, FileFilterKind::PPM, FileFilterKind::AllImages,
    };
    return {std::begin(order), std::end(order)};
}

bool SaveCanvasTo(const orb::Image& canvas, const std::wstring& path, const SaveFailureReport& report) {
    if (canvas.save(path)) {
        return true;
    }
    std::wstring text = L"ファイル \"" + path + L"\" を保存できませんでした。";
    const std::wstring reason = orb::FileSystem::LastSaveError();
    // Without a reason the message stays at its first line, with no stray line break and full stop
    // after it.
    if (!reason.empty()) {
        text += L"\n" + reason + L"。";
    }
    report(text, L"保存エラー");
    return false;
}

std::optional<std::wstring> SaveCanvas(const orb::Image& canvas, const std::wstring& currentPath) {
    const auto path = orb::Dialog::GetSavePath(SaveFilters(), L"名前をつけて保存", currentPath);
    if (path && SaveCanvasTo(canvas, *path, orb::Dialog::ShowError)) {
        return path;
    }
    return std::nullopt;
}

} // namespace tessel
