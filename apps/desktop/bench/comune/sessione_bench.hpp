#pragma once
// What the export benchmarks share about the session they export: a reviewed finding, and the
// session's end before the process's.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "redazione/redaction.hpp"
#include "state/session.hpp"
#include "state/state.hpp"
#include "testo/entita.hpp"
#include "testo/tipo_entita.hpp"
#include "testo/unicode.hpp"
#include "testo/uuid.hpp"

namespace velocarta::bench {

// A person's name at one place of a page, with the redaction that covers it, as a session holds
// it once the user has accepted it.
inline void copri_nome(state::DocumentSession& sessione, std::uint32_t pagina,
                       testo::DocumentRect dove, std::string nome) {
    auto normalizzato = testo::minuscolo(nome);
    auto entita = testo::nuova_entita(testo::TipoEntita{testo::Tipo::nome_persona}, pagina, {dove},
                                      std::move(nome), std::move(normalizzato), "regola", "motivo",
                                      0.95F, true);
    redazione::Redaction r;
    r.id = redazione::RedactionId{testo::nuovo_uuid_v4()};
    r.page = pagina;
    r.rect = dove;
    r.entita = entita.id;
    sessione.redactions.push_back(r);
    sessione.entities.push_back(std::move(entita));
}

// The export leaves objects of the PDF library's parser in the session; the session is closed
// before that library's own globals, made by the first export, go at exit. Called after an
// export has run; `documento()` answers the benchmark's document, with its state and id.
template <auto documento>
void chiudi_prima_della_fine() {
    static const bool registrato = [] {
        std::atexit(
            [] { (void)state::remove_document_session(*documento().stato, documento().id); });
        return true;
    }();
    (void)registrato;
}

}  // namespace velocarta::bench
