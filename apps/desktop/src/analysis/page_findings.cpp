#include "analysis/page_findings.hpp"

#include <utility>

#include "analysis/accoda.hpp"
#include "merging/group_page_entities.hpp"
#include "passaggi/campi_modulo.hpp"
#include "passaggi/identificativi_pagina.hpp"
#include "passaggi/rileva_pagina.hpp"
#include "passaggi/termini_utente.hpp"
#include "testo/uuid.hpp"

namespace velocarta::analysis {

namespace {

// The identifier and rule passes, which every word list of the page goes through.
void passaggi_testo(std::vector<testo::Entita>& trovate,
                    const std::vector<testo::ParolaPagina>& parole) {
    accoda(trovate, passaggi::detect_page_text(parole));
    accoda(trovate, passaggi::rileva_pagina(parole));
}

// Each search gets a fresh id, so two searches never share a kind.
void termini_utente(std::vector<testo::Entita>& trovate,
                    const std::vector<testo::ParolaPagina>& parole,
                    const std::vector<std::string>& termini) {
    for (const auto& termine : termini)
        accoda(trovate, passaggi::match_user_terms(parole, termine, testo::nuovo_uuid_v4()));
}

}  // namespace

std::vector<testo::Entita> page_findings(
    const std::vector<testo::ParolaPagina>& detection_words, std::vector<testo::Entita> qr_findings,
    const std::vector<std::string>& search_terms,
    const std::vector<std::vector<testo::ParolaPagina>>& variants) {
    std::vector<testo::Entita> trovate;
    passaggi_testo(trovate, detection_words);
    accoda(trovate, passaggi::detect_form_fields(detection_words));
    accoda(trovate, std::move(qr_findings));
    termini_utente(trovate, detection_words, search_terms);
    for (const auto& variante : variants) {
        std::vector<testo::Entita> altre;
        passaggi_testo(altre, variante);
        termini_utente(altre, variante, search_terms);
        merging::group_page_entities(trovate, std::move(altre));
    }
    return trovate;
}

}  // namespace velocarta::analysis
