/*
 * Runs the document pass over the name model's results. Pages are first matched to their outcomes
 * by number and text; the texts of the matched pages then supply the confirming words, and each
 * matched page's spans are turned into names in one shared record. Removal of running headers and
 * the search for repeats follow, both over all pages, matched or not, and both working on what the
 * span step left in the record.
 */
#include "nomi_modello/nomi_modello.hpp"

#include <string>
#include <string_view>

#include "nomi_modello/conferma_span.hpp"
#include "nomi_modello/intestazioni.hpp"
#include "nomi_modello/occorrenze.hpp"
#include "nomi_modello/parole_conferma.hpp"
#include "nomi_modello/righe_documento.hpp"
#include "testo/testo_modello.hpp"

namespace velocarta::nomi_modello {

namespace {

// Points into the line data and the outcomes without owning them, so both must stay in place while
// the list is used.
struct PaginaAbbinata {
    const RighePagina* pagina = nullptr;
    const modello_nomi::EsitoNerPagina* esito = nullptr;
    std::uint32_t numero = 0;
};

}  // namespace

EsitoNomiModello nomi_modello(std::span<const std::vector<testo::ParolaPagina>> pagine,
                              const std::map<std::uint32_t, modello_nomi::EsitoNerPagina>& esiti,
                              std::span<const testo::Entita> precedenti,
                              const std::set<std::uint32_t>& insieme_pagine) {
    EsitoNomiModello record;
    PagineLette lette;
    // Filled completely before any address is taken, as growing it later could move its elements;
    // index i means the same page in pagine and lette.
    for (const auto& parole : pagine) lette.emplace_back(parole);

    // The spans' offsets hold only on the text the model read: a page whose words changed since
    // (words added by a later reading) gives none.
    std::vector<PaginaAbbinata> abbinate;
    for (std::size_t i = 0; i < pagine.size(); ++i) {
        if (pagine[i].empty()) continue;
        const std::uint32_t numero = pagine[i].front().pagina;
        const auto esito = esiti.find(numero);
        if (esito == esiti.end() || !esito->second.testo) continue;
        if (testo::unisci_testi_righe(lette[i].token).testo != *esito->second.testo) {
            ++record.pagine_testo_diverso;
            continue;
        }
        ++record.pagine_abbinate;
        abbinate.push_back({&lette[i], &esito->second, numero});
    }

    // Views into the texts held by esiti, which are not copied here.
    std::vector<std::string_view> testi_fuori;
    std::vector<std::string_view> testi_tutti;
    for (const auto& a : abbinate) {
        testi_tutti.push_back(*a.esito->testo);
        if (!insieme_pagine.contains(a.numero)) testi_fuori.push_back(*a.esito->testo);
    }
    const ParoleConferma conferma_fuori = parole_conferma(testi_fuori);
    // Equal sizes mean that no matched page is in insieme_pagine, so both lists are the same and
    // one set of words is enough. With five matched pages, two of them in the set, the sizes are 3
    // and 5 and a second set is built.
    const ParoleConferma conferma_tutti =
        testi_fuori.size() == testi_tutti.size() ? ParoleConferma{} : parole_conferma(testi_tutti);
    const ParoleConferma& conferma_insieme =
        testi_fuori.size() == testi_tutti.size() ? conferma_fuori : conferma_tutti;

    for (const auto& a : abbinate) {
        if (a.esito->spans) record.span_totali += a.esito->spans->size();
        const std::u32string caratteri = caratteri_di(*a.esito->testo);
        const auto& conferma =
            insieme_pagine.contains(a.numero) ? conferma_insieme : conferma_fuori;
        conferma_span_modello(a.pagina->righe, *a.esito, caratteri, conferma, precedenti, record);
    }
    // Headers go before repeats are sought: a removed name no longer counts as covering an
    // occurrence, and the recorded indices still fit the list.
    togli_intestazioni(lette, record);
    occorrenze_ripetute(lette, precedenti, record);
    return record;
}

}  // namespace velocarta::nomi_modello
