#pragma once
// What the three phases share: the messages of a refused or failed analysis, the shares written
// with two decimals, and the ending of a phase.
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/analyze_document.hpp"
#include "pdfium/engine_error.hpp"
#include "state/state.hpp"
#include "verifica/cartella_fase.hpp"
#include "verifica/fasi.hpp"

namespace velocarta::verifica {

// The phase's summary line, or the reason it failed.
using EsitoCorpo = std::expected<std::string, std::string>;

// A phase's ground: its temporary folder with the test document written into it, and the fresh
// AppState the document is opened in. The state is declared after the folder, so its sessions
// close before the folder goes.
struct TerrenoFase {
    CartellaFase cartella;
    std::filesystem::path documento;
    state::AppState stato;
};

// Makes the folder "<prefisso><uuid>" and writes the document into it as `nome`; the failure is
// "cartella temporanea: {}" or "scrittura PDF: {}".
std::expected<std::unique_ptr<TerrenoFase>, std::string> prepara_fase(std::string_view prefisso,
                                                                      std::string_view nome,
                                                                      std::string_view documento);

// apri_file_verifica with its failure as "{passo}: {} (pdfium)".
std::expected<testo::Uuid, std::string> apri_in_fase(state::AppState& stato,
                                                     const std::filesystem::path& percorso,
                                                     std::string_view passo);

// The verdict of a pixel re-check: the AVS first ("{avs_scoperto} (quota scura {}, serve almeno
// 0.9)"), then the control word ("{controllo_coperto} (quota scura {})").
std::optional<std::string> giudizio_pixel(const QuotePixel& quote, std::string_view avs_scoperto,
                                          std::string_view controllo_coperto);

// "rilevazione non avviabile: {}" for a refusal, "rilevazione: {}" for a failed run.
std::string messaggio_rilevazione(const analysis::ErroreAnalisi& errore);

// A share as the messages write it: two decimals, whatever the locale.
std::string due_decimali(double quota);

// Runs the phase's body, whose AppState and temporary folder are gone when it returns, then
// writes its lines: the summary and "VERIFICA_{nome}: OK", or "VERIFICA_{nome}: FALLITA {}". A
// missing entropy source for an id fails the phase with its message.
bool concludi_fase(std::string_view nome, const std::function<EsitoCorpo()>& corpo,
                   const Scrittura& scrivi);

}  // namespace velocarta::verifica
