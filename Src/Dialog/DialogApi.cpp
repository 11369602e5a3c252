/*
 * Ties the public Dialog functions to the dialog and message box subsystems held by the engine,
 * with a defined answer when a subsystem is absent.
 */
#include "Dialog/DialogFunctions.hpp"

#include "Dialog/FilterText.hpp"
#include "Dialog/IOrbelDialog.hpp"
#include "Dialog/IOrbelMessageBox.hpp"
#include "Platform/MessageBox.hpp"
#include "Core/OrbelEngine.hpp"

namespace orb {

// An empty filter list gives nullopt without showing a dialog, just as a null dialog does.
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
    // An absent choice becomes the caller's default, so the caller cannot tell it from picking
    // that same colour.
    return dialog->chooseColor().value_or(defaultColor);
}

namespace Dialog {

std::optional<std::wstring> GetSavePath(const std::vector<FileFilter>& filters, const std::wstring& title) {
    return GetSavePathFrom(OrbelEngine::GetDialog(), filters, title);
}

Color GetColor(const Color& defaultColor) { return GetColorFrom(OrbelEngine::GetDialog(), defaultColor); }

void ShowError(const std::wstring& text, const std::wstring& caption) {
    // Without a message box subsystem the error text is dropped silently; nothing is returned to
    // tell the caller.
    if (IOrbelMessageBox* box = OrbelEngine::GetMessageBox()) {
        box->messageBox(caption, text, platform::MB_OK | platform::MB_ICONERROR);
    }
}

} // namespace Dialog

} // namespace orb
