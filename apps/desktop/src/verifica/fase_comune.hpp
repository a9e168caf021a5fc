#pragma once
// What the three phases share: the messages of a refused or failed analysis, the shares written
// with two decimals, and the ending of a phase.
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/analyze_document.hpp"
#include "verifica/fasi.hpp"

namespace velocarta::verifica {

// The phase's summary line, or the reason it failed.
using EsitoCorpo = std::expected<std::string, std::string>;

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
