#include "OpenFlow.hpp"

#include "Orbel/Dialog.hpp"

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
    filters.insert(filters.end(), std::begin(formats), std::end(formats));
    return filters;
}

std::optional<std::wstring> AskPictureToOpen() { return orb::Dialog::GetOpenPath(OpenFilters(), L"開く"); }

} // namespace tessel
