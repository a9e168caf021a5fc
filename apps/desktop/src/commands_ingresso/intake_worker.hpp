#pragma once
// The intake job of files dropped on the window. It runs on a thread of its own, started by the
// window's drop handler, and tells the page what happens through events only: "ingresso-lavoro"
// true before the job and false after it, then "ingresso-esito" with the outcome or
// "ingresso-errore" with the error record.
#include <filesystem>
#include <string_view>
#include <vector>

#include "runtime/request.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::commands_ingresso {

inline constexpr std::string_view EVENTO_LAVORO = "ingresso-lavoro";
inline constexpr std::string_view EVENTO_ESITO = "ingresso-esito";
inline constexpr std::string_view EVENTO_ERRORE = "ingresso-errore";

// {ingresso, ingresso_cartella, "ingresso_cartella"}: the launch has no instance folder.
state::ErroreComando error_ingresso_cartella();

// Runs one intake job of the paths on the calling thread.
void intake_worker(const runtime::AppHandle& app, std::vector<std::filesystem::path> percorsi);

}  // namespace velocarta::commands_ingresso
