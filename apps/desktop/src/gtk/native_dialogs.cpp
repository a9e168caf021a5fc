/*
 * Shows GTK's native file choosers and turns each one's outcome into a single call of the caller's
 * call-back. The three public show functions configure a chooser and pass it to show, which files
 * it in open_ under a new id and makes it visible without waiting. The response signal later
 * brings that id to answer, which takes the entry out, reads the choice and calls back; cancel_all
 * empties the same map with "none". Whoever takes an entry out of open_ answers it, so none is
 * answered twice.
 */
#include "gtk/native_dialogs.hpp"

#include <string>
#include <utility>
#include <vector>

#include "gtk/dialog_filters.hpp"

namespace velocarta::gtk {
namespace {

// The null labels likewise leave the text of the accept and cancel buttons to GTK.
GObjectPtr<GtkFileChooserNative> new_chooser(GtkWindow* parent, GtkFileChooserAction action) {
    // No title: the dialog's own title for its action.
    return adopt(gtk_file_chooser_native_new(nullptr, parent, action, nullptr, nullptr));
}

// A file passes a filter when it matches at least one of its patterns. With an empty list no
// filter is added, so the dialog restricts nothing.
void add_filters(GtkFileChooserNative* chooser, const std::vector<shell::FileFilter>& filters) {
    for (const shell::FileFilter& filter : filters) {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();  // floating: the chooser takes it
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        for (const std::string& extension : filter.extensions) {
            gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
        }
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), gtk_filter);
    }
}

// Gives one entry for each selected file, in the chooser's order. A file without a local path
// becomes an error in its place, so it neither disappears nor spoils the others.
shell::DialogAnswer chosen_entries(GtkFileChooser* chooser) {
    std::vector<shell::ChosenEntry> entries;
    GSList* files = gtk_file_chooser_get_files(chooser);
    for (GSList* item = files; item != nullptr; item = item->next) {
        GFile* file = G_FILE(item->data);
        if (GCharPtr path{g_file_get_path(file)}) {
            entries.emplace_back(std::filesystem::path(path.get()));
        } else {
            // The dialog facility's own text for an entry that is a URL but no local path.
            entries.emplace_back(std::unexpected(std::string("URL is not a valid path")));
        }
    }
    // GTK hands over both the list and a reference to each file in it, so both are released here.
    g_slist_free_full(files, g_object_unref);
    return entries;
}

}  // namespace

NativeDialogs::~NativeDialogs() {
    // The call-backs run here while open_ still exists, since members are destroyed only after
    // this body.
    cancel_all();
}

void NativeDialogs::show_open(GtkWindow* parent, shell::OpenDialog dialog,
                              shell::DialogCallback answer) {
    auto chooser = new_chooser(parent, GTK_FILE_CHOOSER_ACTION_OPEN);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser.get()),
                                         dialog.choice == shell::Choice::many);
    add_filters(chooser.get(), dialog.filters);
    show(std::move(chooser), std::move(answer));
}

void NativeDialogs::show_folder(GtkWindow* parent, shell::DialogCallback answer) {
    show(new_chooser(parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER), std::move(answer));
}

void NativeDialogs::show_save(GtkWindow* parent, shell::SaveDialog dialog,
                              shell::DialogCallback answer) {
    auto chooser = new_chooser(parent, GTK_FILE_CHOOSER_ACTION_SAVE);
    GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser.get());
    gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
    add_filters(chooser.get(), dialog.filters);
    if (dialog.starting_folder) {
        gtk_file_chooser_set_current_folder(file_chooser, dialog.starting_folder->c_str());
    }
    gtk_file_chooser_set_current_name(file_chooser, dialog.suggested_name.c_str());
    show(std::move(chooser), std::move(answer));
}

void NativeDialogs::show(GObjectPtr<GtkFileChooserNative> chooser, shell::DialogCallback answer) {
    // Ids start at 1 and are not reused, so a response can't be taken for that of a later dialog.
    const std::uint64_t id = ++next_id_;
    GtkNativeDialog* native = GTK_NATIVE_DIALOG(chooser.get());
    gtk_native_dialog_set_modal(native, TRUE);
    // The signal owns the Response: its destroy function deletes it once the handler is
    // disconnected and no longer running.
    const gulong handler = g_signal_connect_data(
        native, "response", G_CALLBACK(&NativeDialogs::on_chooser_response), new Response{this, id},
        [](gpointer data, GClosure*) { delete static_cast<Response*>(data); }, GConnectFlags{});
    // Filed before the dialog is shown, so that a response always finds its entry.
    open_.emplace(id, Open{std::move(chooser), handler, std::move(answer)});
    gtk_native_dialog_show(native);
}

void NativeDialogs::on_chooser_response(GtkNativeDialog*, gint response, gpointer data) {
    const auto* target = static_cast<Response*>(data);
    target->dialogs->answer(target->id, response);
}

void NativeDialogs::answer(std::uint64_t id, gint response) {
    auto found = open_.find(id);
    if (found == open_.end()) return;
    // Taken out before the call-back runs: if that opens a dialog or calls cancel_all, this one is
    // already gone from the map.
    Open dialog = std::move(found->second);
    open_.erase(found);
    shell::DialogAnswer answer;
    // The choice has to be read before the dialog is destroyed below; with any other response the
    // answer stays "none".
    if (response == GTK_RESPONSE_ACCEPT)
        answer = chosen_entries(GTK_FILE_CHOOSER(dialog.chooser.get()));
    g_signal_handler_disconnect(dialog.chooser.get(), dialog.handler);
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog.chooser.get()));
    dialog.answer(std::move(answer));
}

void NativeDialogs::cancel_all() {
    // Taken out first: an answer may open another dialog, which is then cancelled in turn.
    while (!open_.empty()) {
        Open dialog = std::move(open_.begin()->second);
        open_.erase(open_.begin());
        g_signal_handler_disconnect(dialog.chooser.get(), dialog.handler);
        // Hiding a native dialog emits no response, so the call-back is answered here.
        gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog.chooser.get()));
        dialog.answer(std::nullopt);
    }
}

}  // namespace velocarta::gtk
