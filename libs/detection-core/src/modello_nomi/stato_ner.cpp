/*
 * Runs the name model over the text of one page, loading the model at the first page that needs
 * it. Loading and recognition happen under the lock in StatoNer, so pages that share a state take
 * turns and the model is loaded once. The slot goes from vuoto to caricato or fallito and is not
 * set back here, so a failed load is not tried again.
 */
#include "modello_nomi/stato_ner.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "nomi/testo_pagina.hpp"
#include "testo/spazi.hpp"

namespace velocarta::modello_nomi {
namespace {

std::uint64_t millisecondi(std::chrono::steady_clock::duration durata) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(durata).count();
    // Fractions are cut off, so a page read in 0.9 ms counts as 0.
    return ms <= 0 ? 0 : static_cast<std::uint64_t>(ms);
}

void carica(StatoNer& stato) {
    const auto inizio = std::chrono::steady_clock::now();
    auto modello = load_ner_model(*stato.cartella_modello, stato.numero_thread);
    stato.secondi_caricamento =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    // The detail of a failed load is dropped: the page only says the model is unavailable.
    if (modello) {
        stato.modello = std::move(*modello);
        stato.slot = SlotModello::caricato;
    } else {
        stato.slot = SlotModello::fallito;
    }
}

}  // namespace

unsigned numero_thread_modello() {
    const unsigned nuclei = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; 2 cores give 2 threads, 16 give
    // 4.
    return nuclei == 0 ? 1 : std::min(nuclei, 4U);
}

EsitoNerPagina run_name_model_on_page(StatoNer& stato,
                                      const std::vector<testo::ParolaPagina>& parole) {
    if (!stato.abilitato) return {};
    std::string testo_pagina = nomi::testo_pagina(parole);
    // Tested before the lock, so a blank page neither waits nor triggers a load.
    if (testo::senza_spazi(testo_pagina).empty()) return {};

    const std::lock_guard blocco(stato.blocco);
    if (stato.slot == SlotModello::vuoto) {
        // Without a folder the slot stays empty, so a folder set later is still used.
        if (!stato.cartella_modello) return {.stato = StatoPagina::non_disponibile};
        carica(stato);
    }
    if (stato.slot == SlotModello::fallito) return {.stato = StatoPagina::non_disponibile};

    const auto inizio = std::chrono::steady_clock::now();
    auto spans = stato.modello->riconosci_persone(testo_pagina);
    if (!spans) return {.stato = StatoPagina::fallito};
    // Reached only after a successful run, so failed pages leave no duration.
    stato.durate_pagine_ms.push_back(millisecondi(std::chrono::steady_clock::now() - inizio));
    return {
        .testo = std::move(testo_pagina), .spans = std::move(*spans), .stato = StatoPagina::letto};
}

}  // namespace velocarta::modello_nomi
