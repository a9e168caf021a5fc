#pragma once
// The intake job of files dropped on the window. It runs on a thread of its own, started by the
// window's drop handler, and tells the page what happens through events only: "ingresso-lavoro"
// true before the job and false after it, then "ingresso-esito" with the outcome or
// "ingresso-errore" with the error record.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "commands_ingresso/intake_job.hpp"
#include "ingresso/lavori_pagina.hpp"
#include "runtime/request.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::commands_ingresso {

inline constexpr std::string_view EVENTO_LAVORO = "ingresso-lavoro";
inline constexpr std::string_view EVENTO_ESITO = "ingresso-esito";
inline constexpr std::string_view EVENTO_ERRORE = "ingresso-errore";
// The key of the drop's work in the payload of its outcome's event.
inline constexpr std::string_view CHIAVE_EVENTO_LAVORO = "lavoro";

// {ingresso, ingresso_cartella, "panico nel lavoro"}: the job ended abnormally.
state::ErroreComando error_panico_lavoro();

// "ingresso-lavoro" with true or false; a refused event is ignored.
void emit_intake_busy(const runtime::AppHandle& app, bool in_corso);
// "ingresso-errore" with the error record; a refused event is ignored.
void emit_intake_error(const runtime::AppHandle& app, const state::ErroreComando& errore);

// The drop as work of the page shown now, registered where the drop arrives (the main thread);
// none without the intake state.
std::optional<ingresso::LavoriPagina::Lavoro> drop_work(const runtime::AppHandle& app);

// Runs one intake job of the dropped paths on the calling thread: adding to the batch while the
// batch screen shows a batch with rows, else as an opening; no language. Its outcome ends
// `lavoro`; the events name it ("lavoro": its key) for the page to say it has it.
void intake_worker(const runtime::AppHandle& app, std::vector<std::filesystem::path> percorsi,
                   std::optional<ingresso::LavoriPagina::Lavoro> lavoro);
// The same with the job handed in (tests make it fail).
void intake_worker_with(const runtime::AppHandle& app, std::vector<std::filesystem::path> percorsi,
                        const IntakeJob& job, std::optional<ingresso::LavoriPagina::Lavoro> lavoro);

}  // namespace velocarta::commands_ingresso
