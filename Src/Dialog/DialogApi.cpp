#include "Dialog/DialogFunctions.hpp"

#include "Dialog/FilterText.hpp"
#include "Dialog/IOrbelDialog.hpp"
#include "Core/OrbelEngine.hpp"

namespace orb {

std::optional<std::wstring> GetSavePathFrom(IOrbelDialog* dialog, const std::vector<FileFilter>& filters,
                                            const std::wstring& title) {
    if (filters.empty() || dialog == nullptr) {
        return std::nullopt;
    }
    return dialog->saveFile(title, MakeFilterText(filters));
}

Color GetColorFrom(IOrbelDialog* dialog, const Color& defaultColor) {
    if (dialog == nullptr) {
        return defaultColor;
    }
    return dialog->chooseColor().value_or(defaultColor);
}

namespace Dialog {

std::optional<std::wstring> GetSavePath(const std::vector<FileFilter>& filters, const std::wstring& title) {
    return GetSavePathFrom(OrbelEngine::GetDialog(), filters, title);
}

Color GetColor(const Color& defaultColor) { return GetColorFrom(OrbelEngine::GetDialog(), defaultColor); }

} // namespace Dialog

} // namespace orb
