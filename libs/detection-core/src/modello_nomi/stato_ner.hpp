#pragma once
// The name-model holder and the model run of one page. The holder loads the model lazily, at the
// first page with text, and at most once in the life of the process: a failed load is never
// retried. Its lock serialises that load and every inference.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "modello_nomi/modello_nomi.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::modello_nomi {

enum class SlotModello : std::uint8_t { vuoto, caricato, fallito };

struct StatoNer {
    // min(processor cores, 4); 1 when the core count cannot be read.
    unsigned numero_thread = 1;
    // Guards every field below. Taken after the session lock has been released, never inside it.
    std::mutex blocco;
    SlotModello slot = SlotModello::vuoto;
    std::unique_ptr<ModelloNomi> modello;  // present exactly when slot is caricato
    std::vector<std::uint64_t> durate_pagine_ms;
    std::optional<std::filesystem::path> cartella_modello;
    double secondi_caricamento = 0;
    // Off in a holder made without the application's start-up.
    bool abilitato = false;
};

// min(processor cores, 4), 1 when the count is unknown.
unsigned numero_thread_modello();

enum class StatoPagina : std::uint8_t {
    non_disponibile = 0,  // no model folder, or the load failed
    fallito = 1,          // the model failed on this page
    letto = 2,            // the model read the page, or there was nothing to read
};

struct EsitoNerPagina {
    std::optional<std::string> testo{};  // present exactly when the model ran successfully
    std::optional<std::vector<SpanModello>> spans{};
    StatoPagina stato = StatoPagina::letto;

    friend bool operator==(const EsitoNerPagina&, const EsitoNerPagina&) = default;
};

// The page text (tokens joined by a blank, lines by a newline) is built from the words before the
// holder's lock is taken.
EsitoNerPagina run_name_model_on_page(StatoNer& stato,
                                      const std::vector<testo::ParolaPagina>& parole);

}  // namespace velocarta::modello_nomi
