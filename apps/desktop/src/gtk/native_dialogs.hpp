#pragma once
// The native file dialogs (GtkFileChooserNative: the desktop's own dialog through its portal
// where there is one). Showing one returns at once; its answer comes with its "response". Each
// dialog's call-back is called exactly once on the main thread: with the choice, with "none"
// when the user cancels, or with "none" at shutdown for a dialog still open.
#include <cstdint>
#include <map>

#include <gtk/gtk.h>

#include "gtk/gobject_ptr.hpp"
#include "shell/shell.hpp"

namespace velocarta::gtk {

class NativeDialogs {
  public:
    NativeDialogs() = default;
    ~NativeDialogs();  // cancels what is still open
    NativeDialogs(const NativeDialogs&) = delete;
    NativeDialogs& operator=(const NativeDialogs&) = delete;

    // `parent` may be null (no window).
    void show_open(GtkWindow* parent, shell::OpenDialog dialog, shell::DialogCallback answer);
    void show_folder(GtkWindow* parent, shell::DialogCallback answer);
    void show_save(GtkWindow* parent, shell::SaveDialog dialog, shell::DialogCallback answer);

    // Closes every open dialog and answers it "none".
    void cancel_all();

  private:
    struct Open {
        GObjectPtr<GtkFileChooserNative> chooser;
        gulong handler = 0;
        shell::DialogCallback answer;
    };
    struct Response {
        NativeDialogs* dialogs;
        std::uint64_t id;
    };

    void show(GObjectPtr<GtkFileChooserNative> chooser, shell::DialogCallback answer);
    static void on_chooser_response(GtkNativeDialog* chooser, gint response, gpointer data);
    void answer(std::uint64_t id, gint response);

    std::uint64_t next_id_ = 0;
    std::map<std::uint64_t, Open> open_;
};

}  // namespace velocarta::gtk
