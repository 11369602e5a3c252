#pragma once

// The platform's standard dialogs, shown on the window thread while the caller waits.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Orbel/Image.hpp"

namespace orb {

// A font chosen in the font dialog: its face name and its size in whole points.
struct DialogFont {
    std::wstring name;
    std::int32_t size = 0;

    friend bool operator==(const DialogFont&, const DialogFont&) = default;
};

namespace Dialog {

// Asks for a path to save to. The first filter is selected when the dialog opens; an empty
// list returns nothing without showing a dialog. Nothing when the user cancels.
std::optional<std::wstring> GetSavePath(const std::vector<FileFilter>& filters, const std::wstring& title);

// The same dialog opening in the folder of `startPath` with its file name filled in (an empty
// `startPath`: as above).
std::optional<std::wstring> GetSavePath(const std::vector<FileFilter>& filters, const std::wstring& title,
                                        const std::wstring& startPath);

// Asks for an existing file to open; the first filter is selected when the dialog opens. An
// empty list returns nothing without showing a dialog. Nothing when the user cancels.
std::optional<std::wstring> GetOpenPath(const std::vector<FileFilter>& filters, const std::wstring& title);

// Asks for a colour; a confirmed colour is opaque, a cancelled dialog gives `defaultColor`.
Color GetColor(const Color& defaultColor);

// Tells the user of an error: a message box with an OK button and the error icon, shown on the
// window thread while the caller waits. Nothing without an engine.
void ShowError(const std::wstring& text, const std::wstring& caption);

// The buttons of a question.
enum class Answer { Yes, No, Cancel };

// Asks a question in a message box with Yes, No and Cancel buttons (closing the box is Cancel),
// shown on the window thread while the caller waits. Cancel without an engine.
Answer AskYesNoCancel(const std::wstring& text, const std::wstring& caption);
// Asks a question with Yes and No buttons. No without an engine.
bool AskYesNo(const std::wstring& text, const std::wstring& caption);

} // namespace Dialog

} // namespace orb
