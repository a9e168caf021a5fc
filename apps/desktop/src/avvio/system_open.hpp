#pragma once
// Files handed to the running program from outside (its own command line, the system, a second
// launch) reach the page by a handshake: the first one waits in CodaApertura, the page is told
// with "apri-da-sistema" and asks for it, and the window comes to the front.
#include <filesystem>
#include <string_view>
#include <vector>

#include "runtime/request.hpp"

namespace velocarta::avvio {

inline constexpr std::string_view EVENTO_APRI_DA_SISTEMA = "apri-da-sistema";

// Puts the first path into the queue, replacing one not yet opened, and emits "apri-da-sistema"
// (no payload); only the first file of one hand-over is ever opened. An empty list does nothing.
void queue_system_open(const runtime::AppHandle& app, std::vector<std::filesystem::path> percorsi);

// Asks the shell's main thread to un-minimise, show and focus the main window; from any thread.
void show_main_window(const runtime::AppHandle& app);

}  // namespace velocarta::avvio
