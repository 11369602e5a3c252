/*
 * Shows a message by trying one output after another until one yields an answer: the toolkit
 * dialog, then SDL's box, then the set's first button with nothing shown. The helpers turn a
 * button set into the labels, answers and dismissal rule that both kinds of box use, so the order
 * and content of a set are decided in one place.
 */
#include "Platform/MessageBox.hpp"

#include "Platform/DialogToolkit.hpp"

#include <SDL.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace orb::platform {

namespace {

// The order matters: the first entry is the Return key's button in the SDL box and the answer when
// no box can be shown.
std::vector<MessageButton> ButtonsFor(MessageButtons set) {
    switch (set) {
    case MessageButtons::OkCancel: return {{MessageAnswer::Ok, "OK"}, {MessageAnswer::Cancel, "キャンセル"}};
    case MessageButtons::AbortRetryIgnore:
        return {{MessageAnswer::Abort, "中止(_A)"}, {MessageAnswer::Retry, "再試行(_R)"}, {MessageAnswer::Ignore, "無視(_I)"}};
    case MessageButtons::YesNoCancel:
        return {{MessageAnswer::Yes, "はい(_Y)"}, {MessageAnswer::No, "いいえ(_N)"}, {MessageAnswer::Cancel, "キャンセル"}};
    case MessageButtons::YesNo: return {{MessageAnswer::Yes, "はい(_Y)"}, {MessageAnswer::No, "いいえ(_N)"}};
    case MessageButtons::RetryCancel: return {{MessageAnswer::Retry, "再試行(_R)"}, {MessageAnswer::Cancel, "キャンセル"}};
    case MessageButtons::Ok: break;
    }
    // Ok ends here, as would a value outside the enumeration, so the list is never empty and
    // front() is valid.
    return {{MessageAnswer::Ok, "OK"}};
}

// The answer of closing the box without a button; sets without Cancel (other than OK alone)
// cannot be closed that way.
std::optional<MessageAnswer> DismissAnswer(MessageButtons set) {
    switch (set) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel: return MessageAnswer::Cancel;
    default: return std::nullopt;
    }
}

Uint32 SdlIconFlag(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    // SDL has no question or plain icon, so both become the information one.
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

// SDL's buttons are told apart by their place in the set.
std::optional<MessageAnswer> ShowSdlMessageBox(const std::string& text, const std::string& caption,
                                               MessageButtons set, MessageIcon icon) {
    const std::vector<MessageButton> buttons = ButtonsFor(set);
    const std::optional<MessageAnswer> dismiss = DismissAnswer(set);
    // Owns the strings whose c_str() pointers go into sdlButtons. It is filled completely before
    // the first pointer is taken, since a later push_back could move the strings.
    std::vector<std::string> labels;
    for (const auto& b : buttons) {
        labels.push_back(WithoutMnemonic(b.label));
    }
    std::vector<SDL_MessageBoxButtonData> sdlButtons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = static_cast<int>(i);
        b.text = labels[i].c_str();
        if (i == 0) {
            b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        // With no dismissal answer this is false for each button, so Escape is bound to none.
        if (dismiss == buttons[i].answer) {
            b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        sdlButtons.push_back(b);
    }
    SDL_MessageBoxData data{};
    data.flags = SdlIconFlag(icon);
    data.window = nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(sdlButtons.size());
    data.buttons = sdlButtons.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        return std::nullopt;
    }
    // An id of -1 means no button was chosen: OkCancel then gives Cancel, while YesNo has no
    // dismissal answer and gives its first, Yes.
    if (chosen < 0 || static_cast<size_t>(chosen) >= buttons.size()) {
        return dismiss.value_or(buttons.front().answer);
    }
    return buttons[static_cast<size_t>(chosen)].answer;
}

} // namespace

MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                             MessageIcon icon) {
    // Written before a box opens, so the text is out even while the box waits for its answer.
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);

    if (auto answer = ShowMessageDialog(text, caption, icon, ButtonsFor(buttons), DismissAnswer(buttons))) {
        return *answer;
    }
    if (auto answer = ShowSdlMessageBox(text, caption, buttons, icon)) {
        return *answer;
    }
    return ButtonsFor(buttons).front().answer;
}

} // namespace orb::platform
