#include "SaveFlow.hpp"

#include "Orbel/Dialog.hpp"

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

void SaveCanvas(const orb::Image& canvas) {
    const auto path = orb::Dialog::GetSavePath(SaveFilters(), L"名前をつけて保存");
    if (path) {
        canvas.save(*path);
    }
}

} // namespace tessel
