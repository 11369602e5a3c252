/*
 * Turns lists of file filters into the text form the dialog interface takes, and handles a null
 * dialog before any call is made on it.
 */
#include "Dialog/DialogFunctions.hpp"

#include "Dialog/FilterText.hpp"
#include "Dialog/IOrbelDialog.hpp"

namespace orb {

std::optional<std::wstring> GetSavePathFrom(IOrbelDialog* dialog, const std::vector<FileFilter>& filters,
                                            const std::wstring& title) {
    if (filters.empty() || dialog == nullptr) {
        return std::nullopt;
    }
    return dialog->saveFile(title, MakeFilterText(filters));
}

// Differs from the overload above only in going through saveFileAt(). A dialog class that does not
// override that method falls back to saveFile() and ignores the start path.
std::optional<std::wstring> GetSavePathFrom(IOrbelDialog* dialog, const std::vector<FileFilter>& filters,
                                            const std::wstring& title, const std::wstring& startPath) {
    if (filters.empty() || dialog == nullptr) {
        return std::nullopt;
    }
    return dialog->saveFileAt(title, MakeFilterText(filters), startPath);
}

std::optional<std::wstring> GetOpenPathFrom(IOrbelDialog* dialog, const std::vector<FileFilter>& filters,
                                            const std::wstring& title) {
    if (filters.empty() || dialog == nullptr) {
        return std::nullopt;
    }
    return dialog->openFile(title, MakeFilterText(filters));
}

// The default is returned both when there is no dialog and when the dialog gives no colour.
Color GetColorFrom(IOrbelDialog* dialog, const Color& defaultColor) {
    if (dialog == nullptr) {
        return defaultColor;
    }
    return dialog->chooseColor().value_or(defaultColor);
}

} // namespace orb
