/*
 * Translates the numeric style and answers used by callers to the platform's enumerations and
 * back, around a single call that shows the box.
 */
#include "Dialog/ShowMessageBox.hpp"

#include "Core/LogFlush.hpp"
#include "Platform/MessageBox.hpp"
#include "Text/Unicode.hpp"

namespace orb {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

// The low four bits select the buttons and the next four the icon, so each is masked on its own.
// Style 0x34 gives 0x4, Yes and No, here and 0x30, the warning icon, in IconOf().
MessageButtons ButtonsOf(std::uint32_t style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return MessageButtons::OkCancel;
    case MB_ABORTRETRYIGNORE: return MessageButtons::AbortRetryIgnore;
    case MB_YESNOCANCEL: return MessageButtons::YesNoCancel;
    case MB_YESNO: return MessageButtons::YesNo;
    case MB_RETRYCANCEL: return MessageButtons::RetryCancel;
    default: return MessageButtons::Ok;
    }
}

// An icon value not listed here gives a plain box rather than an error.
MessageIcon IconOf(std::uint32_t style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONERROR: return MessageIcon::Error;
    case MB_ICONQUESTION: return MessageIcon::Question;
    case MB_ICONWARNING: return MessageIcon::Warning;
    case MB_ICONINFORMATION: return MessageIcon::Information;
    default: return MessageIcon::Plain;
    }
}

std::int32_t IdOf(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Ok: return IDOK;
    case MessageAnswer::Cancel: return IDCANCEL;
    case MessageAnswer::Abort: return IDABORT;
    case MessageAnswer::Retry: return IDRETRY;
    case MessageAnswer::Ignore: return IDIGNORE;
    case MessageAnswer::Yes: return IDYES;
    case MessageAnswer::No: return IDNO;
    }
    // Reached only by a value outside the listed answers, which then counts as OK.
    return IDOK;
}

} // namespace

std::int32_t ShowMessageBoxNow(const std::wstring& text, const std::wstring& caption, std::uint32_t style) {
    FlushLog();
    return IdOf(platform::ShowMessageBox(unicode::ToUtf8(text), unicode::ToUtf8(caption), ButtonsOf(style),
                                         IconOf(style)));
}

} // namespace orb
