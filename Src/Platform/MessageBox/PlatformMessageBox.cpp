#include "Platform/MessageBox/PlatformMessageBox.hpp"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <vector>

namespace orb {

namespace {

std::atomic<void*> g_parent{nullptr};

std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct ButtonSpec {
    int id;
    const char* label;
};

std::vector<ButtonSpec> ButtonsFor(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "中止"}, {IDRETRY, "再試行"}, {IDIGNORE, "無視"}};
    case MB_YESNOCANCEL: return {{IDYES, "はい"}, {IDNO, "いいえ"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO: return {{IDYES, "はい"}, {IDNO, "いいえ"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "再試行"}, {IDCANCEL, "キャンセル"}};
    default: return {{IDOK, "OK"}};
    }
}

Uint32 SdlIconFlag(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

// The result when the box is closed without a button (window closed, Escape).
int DismissResult(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return ButtonsFor(flags).front().id;
    }
}

} // namespace

void SetPlatformMessageBoxParent(void* sdlWindow)
{
    g_parent.store(sdlWindow);
}

int ShowPlatformMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags)
{
    const std::string utf8Text = ToUtf8(text);
    const std::string utf8Caption = ToUtf8(caption);
    std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
    std::fflush(stderr);

    const std::vector<ButtonSpec> buttons = ButtonsFor(flags);
    std::vector<SDL_MessageBoxButtonData> sdlButtons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = buttons[i].id;
        b.text = buttons[i].label;
        if (i == 0) {
            b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (buttons[i].id == IDCANCEL || (buttons.size() == 1)) {
            b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        sdlButtons.push_back(b);
    }
    SDL_MessageBoxData data{};
    data.flags = SdlIconFlag(flags);
    data.window = static_cast<SDL_Window*>(g_parent.load());
    data.title = utf8Caption.c_str();
    data.message = utf8Text.c_str();
    data.numbuttons = static_cast<int>(sdlButtons.size());
    data.buttons = sdlButtons.data();

    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        return buttons.front().id;
    }
    return chosen < 0 ? DismissResult(flags) : chosen;
}

} // namespace orb
