#pragma once

/// \file
/// The platform's standard dialogs, shown on the window thread while the caller waits.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Orbel/Image.hpp"

namespace orb {

/// A font chosen in the font dialog: its face name and its size in whole points.
struct DialogFont {
    std::wstring name; ///< The face's family name.
    std::int32_t size = 0; ///< The size in whole points.

    /// Equal when name and size are.
    friend bool operator==(const DialogFont&, const DialogFont&) = default;
};

/// The platform's standard dialogs and message boxes. Each is modal: the calling thread waits
/// until the user has answered. When the engine is not running nothing is shown and each
/// function gives its "cancelled" answer.
namespace Dialog {

/// Asks for a path to save to. The first filter is selected when the dialog opens; an empty
/// list returns nothing without showing a dialog. Nothing when the user cancels.
///
/// The dialog asks before an existing file is replaced, and the name's extension follows the
/// selected filter. Nothing either when the dialog cannot be shown (the reason is in the log) or
/// the engine is not running.
std::optional<std::wstring> GetSavePath(const std::vector<FileFilter>& filters, const std::wstring& title);

/// The same dialog opening in the folder of `startPath` with its file name filled in (an empty
/// `startPath`: as above).
std::optional<std::wstring> GetSavePath(const std::vector<FileFilter>& filters, const std::wstring& title,
                                        const std::wstring& startPath);

/// Asks for an existing file to open; the first filter is selected when the dialog opens. An
/// empty list returns nothing without showing a dialog. Nothing when the user cancels.
///
/// Nothing either when the dialog cannot be shown (the reason is in the log) or the engine is
/// not running.
std::optional<std::wstring> GetOpenPath(const std::vector<FileFilter>& filters, const std::wstring& title);

/// Asks for a colour; a confirmed colour is opaque, a cancelled dialog gives `defaultColor`.
///
/// The dialog opens at white, not at `defaultColor`. `defaultColor` also when the dialog cannot
/// be shown or the engine is not running.
Color GetColor(const Color& defaultColor);

/// Tells the user of an error: a message box with an OK button and the error icon, shown on the
/// window thread while the caller waits. Nothing without an engine.
void ShowError(const std::wstring& text, const std::wstring& caption);

/// The buttons of a question.
enum class Answer {
    Yes, ///< The user chose Yes.
    No, ///< The user chose No.
    Cancel ///< The user chose Cancel or closed the box.
};

/// Asks a question in a message box with Yes, No and Cancel buttons (closing the box is Cancel),
/// shown on the window thread while the caller waits. Cancel without an engine.
Answer AskYesNoCancel(const std::wstring& text, const std::wstring& caption);
/// Asks a question with Yes and No buttons: true for Yes. False (No) without an engine.
bool AskYesNo(const std::wstring& text, const std::wstring& caption);

} // namespace Dialog

} // namespace orb
