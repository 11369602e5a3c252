/*
 * Shows a message with the caller's buttons and maps the GTK response back to an answer. A
 * button's response is its list index, so zero and up mean a button, while GTK's own codes, such
 * as the one for a closed window, are negative. An empty button list or unusable GTK gives
 * nothing.
 */
#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/DialogToolkit.hpp"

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

// The buttons' responses are their places in the list.
std::optional<MessageAnswer> ShowMessageDialog(const std::string& text, const std::string& caption, MessageIcon icon,
                                               const std::vector<MessageButton>& buttons,
                                               std::optional<MessageAnswer> dismissAnswer) {
    if (buttons.empty() || !EnsureGtk()) {
        return std::nullopt;
    }
    // The text goes through "%s", so percent signs in it are shown as they are.
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageType(icon), GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].label.c_str(), static_cast<int>(i));
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    gtk_window_set_deletable(GTK_WINDOW(dialog), dismissAnswer.has_value());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);

    // Without a dismiss answer a negative response is refused and the dialog stays open.
    // CloseOpenDialogs still ends the loop, since RunModal then leaves without needing this check.
    const int response = RunModal(dialog, nullptr, nullptr, [&](int r) { return r >= 0 || dismissAnswer; });
    DestroyDialog(dialog);
    if (response >= 0 && static_cast<std::size_t>(response) < buttons.size()) {
        return buttons[static_cast<std::size_t>(response)].answer;
    }
    // Closed from outside although the user could not close it: the default button's answer.
    return dismissAnswer ? *dismissAnswer : buttons.front().answer;
}

} // namespace orb::platform
