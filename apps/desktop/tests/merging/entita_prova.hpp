#pragma once
// Entities for the merging tests: a kind, a page, boxes and a text, the rest as a detector
// leaves it.
#include <string>
#include <vector>

#include "testo/entita.hpp"

namespace velocarta::prova {

inline testo::Entita entita(testo::TipoEntita tipo, std::vector<testo::DocumentRect> riquadri,
                            std::string testo_entita, std::uint32_t pagina = 0,
                            std::string normalizzato = {}) {
    return testo::nuova_entita(tipo, pagina, std::move(riquadri), std::move(testo_entita),
                               std::move(normalizzato), "regola", "motivo", 0.9F, true);
}

}  // namespace velocarta::prova
