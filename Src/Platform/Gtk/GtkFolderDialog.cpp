/*
 * Asks for one local folder with GTK's file chooser. The accept callback both decides whether the
 * dialog may close and stores the path, so the result is filled only by an accepted selection.
 */
#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/DialogToolkit.hpp"

namespace orb::platform {

std::optional<std::string> GtkChooseFolder(const FolderOptions& options) {
    if (!EnsureGtk()) {
        return std::nullopt;
    }
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new("フォルダーの参照", nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                                    "キャンセル(_C)", GTK_RESPONSE_CANCEL, "選択(_S)", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    if (!options.startFolder.empty()) {
        gtk_file_chooser_set_current_folder(chooser, options.startFolder.c_str());
    }
    std::optional<std::string> chosen;
    auto accept = [&](int response) {
        if (response != GTK_RESPONSE_ACCEPT) {
            return true;
        }
        gchar* path = gtk_file_chooser_get_filename(chooser);
        if (path == nullptr) {
            return false; // not a folder of the file system
        }
        // The optional keeps its own copy, so GTK's string can be freed next.
        chosen = path;
        g_free(path);
        return true;
    };
    // The response can be ignored: cancelling, closing or CloseOpenDialogs leaves `chosen` empty,
    // which is the answer for no choice.
    RunModal(dialog, options.owner, nullptr, accept);
    DestroyDialog(dialog);
    return chosen;
}

} // namespace orb::platform
