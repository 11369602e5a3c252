#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/DialogToolkit.hpp"
#include "Platform/Gtk/Utf8.hpp"

namespace orb::platform {

namespace {

GtkMessageType MessageType(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return GTK_MESSAGE_ERROR;
    case MessageIcon::Question: return GTK_MESSAGE_QUESTION;
    case MessageIcon::Warning: return GTK_MESSAGE_WARNING;
    case MessageIcon::Information: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
    }
}

} // namespace

std::optional<int> ShowMessageDialog(const std::wstring& text, const std::wstring& caption, MessageIcon icon,
                                     const std::vector<MessageButton>& buttons, std::optional<int> dismissResult) {
    if (buttons.empty() || !EnsureGtk()) {
        return std::nullopt;
    }
    const std::string utf8Text = ToUtf8(text);
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageType(icon), GTK_BUTTONS_NONE, "%s", utf8Text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), ToUtf8(caption).c_str());
    for (const MessageButton& button : buttons) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), button.label.c_str(), button.result);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons.front().result);
    gtk_window_set_deletable(GTK_WINDOW(dialog), dismissResult.has_value());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);

    const int response = RunModal(dialog, nullptr, nullptr, [&](int r) { return r >= 0 || dismissResult; });
    DestroyDialog(dialog);
    if (response >= 0) {
        return response;
    }
    // Closed from outside although the user could not close it: the default button's answer.
    return dismissResult ? *dismissResult : buttons.front().result;
}

} // namespace orb::platform
