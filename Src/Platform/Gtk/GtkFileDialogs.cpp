#include "Platform/Gtk/FilterList.hpp"
#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/DialogToolkit.hpp"

#include <string>
#include <vector>

namespace orb::platform {

namespace {

struct FileDialogState {
    GtkFileChooser* chooser = nullptr;
    std::vector<FileTypeFilter> entries;
    std::vector<GtkFileFilter*> filters; // same order as entries
};

const FileTypeFilter* SelectedEntry(const FileDialogState& state) {
    GtkFileFilter* selected = gtk_file_chooser_get_filter(state.chooser);
    for (size_t i = 0; i < state.filters.size(); ++i) {
        if (state.filters[i] == selected) {
            return &state.entries[i];
        }
    }
    return nullptr;
}

std::string TakeGString(gchar* text) {
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

void FindNameEntry(GtkWidget* widget, gpointer found) {
    auto** entry = static_cast<GtkEntry**>(found);
    if (*entry != nullptr) {
        return;
    }
    if (GTK_IS_ENTRY(widget) && gtk_entry_get_completion(GTK_ENTRY(widget)) != nullptr &&
        gtk_widget_get_mapped(widget)) {
        *entry = GTK_ENTRY(widget);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), FindNameEntry, found);
    }
}

// Replaces the name typed in the save dialog. Without care the name field would list the
// folder's files for completion (it completes the text before the cursor, and a replaced text
// leaves the cursor at its start), and the Return meant to save would take the first of them.
void ReplaceTypedName(GtkFileChooser* chooser, const std::string& name) {
    GtkEntry* entry = nullptr;
    FindNameEntry(GTK_WIDGET(chooser), &entry);
    GtkEntryCompletion* completion = entry ? gtk_entry_get_completion(entry) : nullptr;
    const bool popup = completion != nullptr && gtk_entry_completion_get_popup_completion(completion);
    if (popup) {
        gtk_entry_completion_set_popup_completion(completion, FALSE);
    }
    gtk_file_chooser_set_current_name(chooser, name.c_str());
    if (entry != nullptr) {
        gtk_editable_set_position(GTK_EDITABLE(entry), -1);
    }
    if (popup) {
        gtk_entry_completion_set_popup_completion(completion, TRUE);
    }
}

void OnFilterChanged(GObject*, GParamSpec*, gpointer data) {
    auto* state = static_cast<FileDialogState*>(data);
    const FileTypeFilter* entry = SelectedEntry(*state);
    if (entry == nullptr) {
        return;
    }
    const std::string typed = TakeGString(gtk_file_chooser_get_current_name(state->chooser));
    if (typed.empty()) {
        return;
    }
    const std::string changed = WithFilterExtension(typed, *entry);
    if (changed != typed) {
        ReplaceTypedName(state->chooser, changed);
    }
}

// `path` is bytes; the question shows its name with every byte that is not UTF-8 as U+FFFD.
bool AskReplace(GtkWindow* parent, const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    gchar* shown = g_utf8_make_valid(name.data(), static_cast<gssize>(name.size()));
    const std::string text = std::string(shown) + " は既に存在します。\n上書きしますか?";
    g_free(shown);
    GtkWidget* ask =
        gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(ask), "上書きの確認");
    gtk_dialog_add_button(GTK_DIALOG(ask), "はい(_Y)", GTK_RESPONSE_YES);
    gtk_dialog_add_button(GTK_DIALOG(ask), "いいえ(_N)", GTK_RESPONSE_NO);
    gtk_dialog_set_default_response(GTK_DIALOG(ask), GTK_RESPONSE_NO);
    const int response = RunModal(ask, nullptr, parent);
    DestroyDialog(ask);
    return response == GTK_RESPONSE_YES;
}

// GTK's name field holds text, so a suggested name that is not UTF-8 is shown with U+FFFD for
// each of its bytes that are not, and accepting it would give a file of that other name. The
// original bytes stand in again for what was shown: for the whole name, or for its part before
// the extension when only the extension changed (the filter's, or removed).
struct SuggestedName {
    std::string bytes; // as the caller gave it; empty when it is UTF-8 (shown as it is)
    std::string shown;

    static std::string MadeValid(const std::string& bytes) {
        gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
        std::string text = valid;
        g_free(valid);
        return text;
    }

    std::string restore(const std::string& path) const {
        if (bytes.empty()) {
            return path;
        }
        const size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name == shown) {
            return folder + bytes;
        }
        const size_t dot = bytes.find_last_of('.');
        if (dot == std::string::npos || dot == 0) {
            return path;
        }
        const std::string stem = bytes.substr(0, dot);
        const std::string shownStem = MadeValid(stem);
        if (name.compare(0, shownStem.size(), shownStem) == 0 &&
            (name.size() == shownStem.size() || name[shownStem.size()] == '.')) {
            return folder + stem + name.substr(shownStem.size());
        }
        return path;
    }
};

// What the open and save dialogs share: the save dialog's own options are null for an open one.
struct FileDialogRequest {
    void* owner = nullptr;
    const std::string& title;
    const std::vector<FileTypeFilter>& filters;
    const SaveFileOptions* save = nullptr;
    bool fileMustExist = false;
};

std::optional<std::string> RunFileDialog(const FileDialogRequest& request) {
    if (!EnsureGtk()) {
        return std::nullopt;
    }
    const SaveFileOptions* save = request.save;
    const std::string caption = !request.title.empty() ? request.title : (save ? "名前を付けて保存" : "開く");
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        caption.c_str(), nullptr, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        "キャンセル(_C)", GTK_RESPONSE_CANCEL, save ? "保存(_S)" : "開く(_O)", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);

    FileDialogState state;
    state.chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(state.chooser, TRUE);
    gtk_file_chooser_set_select_multiple(state.chooser, FALSE);
    // The replace question is asked here, for the name as it will be returned.
    gtk_file_chooser_set_do_overwrite_confirmation(state.chooser, FALSE);

    state.entries = request.filters;
    for (const FileTypeFilter& entry : state.entries) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, entry.description.c_str());
        for (const std::string& pattern : entry.patterns) {
            gtk_file_filter_add_pattern(filter, CaseInsensitivePattern(pattern).c_str());
        }
        gtk_file_chooser_add_filter(state.chooser, filter); // the chooser owns it
        state.filters.push_back(filter);
    }
    if (!state.filters.empty()) {
        gtk_file_chooser_set_filter(state.chooser, state.filters.front());
    }

    if (save != nullptr) {
        if (!save->startFolder.empty()) {
            gtk_file_chooser_set_current_folder(state.chooser, save->startFolder.c_str());
        }
    }
    SuggestedName suggested;
    if (save != nullptr && save->startName) {
        const std::string& name = *save->startName;
        suggested.shown = name;
        if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
            suggested.bytes = name;
            suggested.shown = SuggestedName::MadeValid(name);
        }
        gtk_file_chooser_set_current_name(state.chooser, suggested.shown.c_str());
    }

    const bool followFilter = save != nullptr && save->followFilterExtension;
    if (followFilter) {
        g_signal_connect(dialog, "notify::filter", G_CALLBACK(OnFilterChanged), &state);
    }

    std::string chosen;
    auto accept = [&](int response) {
        if (response != GTK_RESPONSE_ACCEPT) {
            return true;
        }
        gchar* name = gtk_file_chooser_get_filename(state.chooser);
        std::string path = name != nullptr ? name : "";
        g_free(name);
        if (path.empty()) {
            return false;
        }
        path = suggested.restore(path);
        if (followFilter) {
            if (const FileTypeFilter* entry = SelectedEntry(state)) {
                path = WithDefaultExtension(path, *entry);
            }
        }
        const bool exists = g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
        if (save == nullptr && request.fileMustExist && !exists) {
            return false;
        }
        if (save != nullptr && exists && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
            gtk_file_chooser_set_current_folder(state.chooser, path.c_str());
            return false;
        }
        if (save != nullptr && exists && save->askBeforeReplacing && !AskReplace(GTK_WINDOW(dialog), path)) {
            return false;
        }
        chosen = path;
        return true;
    };
    const int response = RunModal(dialog, request.owner, nullptr, accept);
    if (followFilter) {
        g_signal_handlers_disconnect_by_data(dialog, &state);
    }
    DestroyDialog(dialog);
    if (response != GTK_RESPONSE_ACCEPT || chosen.empty()) {
        return std::nullopt;
    }
    return chosen;
}

} // namespace

std::optional<std::string> GtkOpenFile(const OpenFileOptions& options) {
    return RunFileDialog({options.owner, options.title, options.filters, nullptr, options.fileMustExist});
}

std::optional<std::string> GtkSaveFile(const SaveFileOptions& options) {
    return RunFileDialog({options.owner, options.title, options.filters, &options, false});
}

} // namespace orb::platform
