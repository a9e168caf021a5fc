#include "analysis/page_findings.hpp"

#include <utility>

#include "analysis/accoda.hpp"
#include "merging/group_page_entities.hpp"
#include "passaggi/campi_modulo.hpp"
#include "passaggi/identificativi_pagina.hpp"
#include "passaggi/rileva_pagina.hpp"
#include "passaggi/termini_utente.hpp"
#include "testo/parole_in_cornice.hpp"
#include "testo/uuid.hpp"

namespace velocarta::analysis {

namespace {

// The identifier and rule passes, which every word list of the page goes through; text turned
// on the page is read in its own frame, as upright text is.
void passaggi_testo(std::vector<testo::Entita>& trovate,
                    const std::vector<testo::ParolaPagina>& parole) {
    accoda(trovate, testo::in_ogni_verso(parole, [](const std::vector<testo::ParolaPagina>& p) {
               auto nel_verso = passaggi::detect_page_text(p);
               accoda(nel_verso, passaggi::rileva_pagina(p));
               return nel_verso;
           }));
}

// Each search gets a fresh id, so two searches never share a kind. A search that finds nothing
// leaves no id: no finding could ever be counted by it.
void termini_utente(std::vector<testo::Entita>& trovate,
                    const std::vector<testo::ParolaPagina>& parole,
                    const std::vector<state::CoveredTerm>& termini, TermSearches& ricerche) {
    if (ricerche.size() < termini.size()) ricerche.resize(termini.size());
    for (std::size_t i = 0; i < termini.size(); ++i) {
        const testo::Uuid id = testo::nuovo_uuid_v4();
        auto trovati = testo::in_ogni_verso(parole, [&](const std::vector<testo::ParolaPagina>& p) {
            return passaggi::match_user_terms(p, termini[i].text, id);
        });
        if (trovati.empty()) continue;
        ricerche[i].push_back(id);
        accoda(trovate, std::move(trovati));
    }
}

}  // namespace

std::vector<testo::Entita> page_findings(
    const std::vector<testo::ParolaPagina>& detection_words, std::vector<testo::Entita> qr_findings,
    const std::vector<state::CoveredTerm>& search_terms,
    const std::vector<std::vector<testo::ParolaPagina>>& variants, TermSearches& term_searches) {
    std::vector<testo::Entita> trovate;
    passaggi_testo(trovate, detection_words);
    accoda(trovate, passaggi::detect_form_fields(detection_words));
    accoda(trovate, std::move(qr_findings));
    termini_utente(trovate, detection_words, search_terms, term_searches);
    for (const auto& variante : variants) {
        std::vector<testo::Entita> altre;
        passaggi_testo(altre, variante);
        termini_utente(altre, variante, search_terms, term_searches);
        merging::group_page_entities(trovate, std::move(altre));
    }
    return trovate;
}

}  // namespace velocarta::analysis
