/*
 * Forwards the public dialog calls to the engine's dialog and message box services, which are
 * fetched from OrbelEngine on each call. Path and colour requests hand the service pointer to the
 * shared ...From functions without testing it here, while the message box calls test it first and
 * fall back to a fixed result when there is none.
 */
#include "Orbel/Dialog.hpp"

#include "Dialog/DialogFunctions.hpp"
#include "Dialog/IOrbelDialog.hpp"
#include "Dialog/IOrbelMessageBox.hpp"
#include "Dialog/ShowMessageBox.hpp"
#include "Runtime/OrbelEngine.hpp"

namespace orb {

namespace Dialog {

std::optional<std::wstring> GetSavePath(const std::vector<FileFilter>& filters, const std::wstring& title) {
    return GetSavePathFrom(OrbelEngine::GetDialog(), filters, title);
}

std::optional<std::wstring> GetSavePath(const std::vector<FileFilter>& filters, const std::wstring& title,
                                        const std::wstring& startPath) {
    return GetSavePathFrom(OrbelEngine::GetDialog(), filters, title, startPath);
}

std::optional<std::wstring> GetOpenPath(const std::vector<FileFilter>& filters, const std::wstring& title) {
    return GetOpenPathFrom(OrbelEngine::GetDialog(), filters, title);
}

Color GetColor(const Color& defaultColor) { return GetColorFrom(OrbelEngine::GetDialog(), defaultColor); }

void ShowError(const std::wstring& text, const std::wstring& caption) {
    if (IOrbelMessageBox* box = OrbelEngine::GetMessageBox()) {
        box->messageBox(caption, text, MB_OK | MB_ICONERROR);
    }
}

Answer AskYesNoCancel(const std::wstring& text, const std::wstring& caption) {
    IOrbelMessageBox* box = OrbelEngine::GetMessageBox();
    if (box == nullptr) {
        // With no message box to ask, the question counts as cancelled, so nothing is done on an
        // answer the user never gave.
        return Answer::Cancel;
    }
    switch (box->messageBox(caption, text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return Answer::Yes;
    case IDNO: return Answer::No;
    // Closing the box ends up here too, as Cancel.
    default: return Answer::Cancel;
    }
}

bool AskYesNo(const std::wstring& text, const std::wstring& caption) {
    IOrbelMessageBox* box = OrbelEngine::GetMessageBox();
    // Without a message box the answer is false, the same as No.
    return box != nullptr && box->messageBox(caption, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace Dialog

} // namespace orb
