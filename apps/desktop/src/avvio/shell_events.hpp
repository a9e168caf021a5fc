#pragma once
// What the shell reports from outside the page, and the program's reactions: files the system
// asks it to open, a second launch's arguments, files dragged over and dropped on the window,
// and the end of the event loop.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "avvio/shell_hooks.hpp"
#include "runtime/request.hpp"

namespace velocarta::avvio {

inline constexpr std::string_view EVENTO_TRASCINAMENTO = "ingresso-trascinamento";
inline constexpr std::string_view TRASCINAMENTO_DENTRO = "dentro";
inline constexpr std::string_view TRASCINAMENTO_FUORI = "fuori";

// How long the program's end waits for the exports it stops: each ends at its next page, so
// seconds; a page that takes longer than this to render is not waited for.
inline constexpr std::chrono::seconds ATTESA_FINE_ESPORTAZIONI{20};

// On the main thread. Opened files: the PDF file URLs are queued (the first of them) and the
// window comes to the front in every case. Exit: the exports under way are stopped and waited
// for, then the instance folder is emptied but for its lock.
void on_run_event(const runtime::AppHandle& app, RunEvent evento);

// Whether an export is writing a file now.
bool export_running(const runtime::AppHandle& app);

// On a worker thread, once for each second launch: its PDF arguments, a relative one resolved
// against the second launch's own working folder, are queued (the first of them) and the window
// comes to the front in every case.
void on_second_instance(const runtime::AppHandle& app, std::vector<std::string> argomenti,
                        std::filesystem::path cartella_lavoro);

// What the page was last told about files dragged over the window. The shell reports a drag's
// leaving also right before its drop, so the state keeps the page from hearing "fuori" twice.
struct DragState {
    std::atomic<bool> dentro{false};
};

// On the main thread. Enter sends "dentro", leave and drop send "fuori" (once, while the page
// was told "dentro"); a drop with paths starts their intake on a detached thread of its own.
void on_drag_drop(const runtime::AppHandle& app, DragEvent evento, DragState& stato);

// Emits "ingresso-trascinamento" with the text as a JSON string.
void emit_drag_state(const runtime::AppHandle& app, std::string_view stato);

}  // namespace velocarta::avvio
