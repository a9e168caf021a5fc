#pragma once
// A reviewed finding for the export benchmarks: a person's name at one place of a page, with the
// redaction that covers it, as a session holds it once the user has accepted it.
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>

#include "redazione/redaction.hpp"
#include "state/session.hpp"
#include "testo/entita.hpp"
#include "testo/tipo_entita.hpp"
#include "testo/uuid.hpp"

namespace velocarta::bench {

inline void copri_nome(state::DocumentSession& sessione, std::uint32_t pagina,
                       testo::DocumentRect dove, std::string nome) {
    auto normalizzato = nome;
    for (auto& c : normalizzato) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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

}  // namespace velocarta::bench
