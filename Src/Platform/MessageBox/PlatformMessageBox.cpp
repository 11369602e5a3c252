#include "Platform/MessageBox.hpp"
#include "Core/LogFlush.hpp"

#include "Platform/DialogToolkit.hpp"
#include "Text/Unicode.hpp"

#include <SDL.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace orb::platform {

namespace {

std::vector<platform::MessageButton> ButtonsFor(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "中止(_A)"}, {IDRETRY, "再試行(_R)"}, {IDIGNORE, "無視(_I)"}};
    case MB_YESNOCANCEL: return {{IDYES, "はい(_Y)"}, {IDNO, "いいえ(_N)"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO: return {{IDYES, "はい(_Y)"}, {IDNO, "いいえ(_N)"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "再試行(_R)"}, {IDCANCEL, "キャンセル"}};
    default: return {{IDOK, "OK"}};
    }
}

// The result of closing the box without a button; sets without Cancel (other than OK alone)
// cannot be closed that way.
std::optional<int> DismissResult(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return std::nullopt;
    }
}

platform::MessageIcon IconFor(unsigned flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return platform::MessageIcon::Error;
    case MB_ICONQUESTION: return platform::MessageIcon::Question;
    case MB_ICONWARNING: return platform::MessageIcon::Warning;
    case MB_ICONINFORMATION: return platform::MessageIcon::Information;
    default: return platform::MessageIcon::Plain;
    }
}

Uint32 SdlIconFlag(unsigned flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

std::string WithoutMnemonic(const std::string& label) {
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label.compare(i, 3, "(_") == 0 && i + 3 < label.size() && label[i + 3] == ')') {
            i += 3;
            continue;
        }
        out += label[i];
    }
    return out;
}

std::optional<int> ShowSdlMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    const std::vector<platform::MessageButton> buttons = ButtonsFor(flags);
    std::vector<std::string> labels;
    for (const auto& b : buttons) {
        labels.push_back(WithoutMnemonic(b.label));
    }
    std::vector<SDL_MessageBoxButtonData> sdlButtons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = buttons[i].result;
        b.text = labels[i].c_str();
        if (i == 0) {
            b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (DismissResult(flags) == buttons[i].result) {
            b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        sdlButtons.push_back(b);
    }
    SDL_MessageBoxData data{};
    data.flags = SdlIconFlag(flags);
    data.window = nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(sdlButtons.size());
    data.buttons = sdlButtons.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        return std::nullopt;
    }
    if (chosen < 0) {
        return DismissResult(flags).value_or(buttons.front().result);
    }
    return chosen;
}

} // namespace

int ShowPlatformMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
    // The box may tell the user to read the log: it is complete on disk while the box is up.
    FlushLog();
    const std::string utf8Text = unicode::ToUtf8(text);
    const std::string utf8Caption = unicode::ToUtf8(caption);
    std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
    std::fflush(stderr);

    if (auto result =
            platform::ShowMessageDialog(text, caption, IconFor(flags), ButtonsFor(flags), DismissResult(flags))) {
        return *result;
    }
    if (auto result = ShowSdlMessageBox(utf8Text, utf8Caption, flags)) {
        return *result;
    }
    return ButtonsFor(flags).front().result;
}

} // namespace orb::platform
