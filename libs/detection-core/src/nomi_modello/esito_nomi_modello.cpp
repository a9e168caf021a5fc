/*
 * Turns a run of page text into the person finding used for the name model's results, with its
 * reason, capped confidence and confirmation flag, and prints a candidate readably.
 */
#include "nomi_modello/esito_nomi_modello.hpp"

#include <algorithm>
#include <utility>

#include "testo/motivi.hpp"

namespace velocarta::nomi_modello {

void PrintTo(const CandidatoModello& candidato, std::ostream* os) {
    *os << "{";
    for (std::size_t i = 0; i < candidato.parole.size(); ++i) {
        if (i > 0) *os << " ";
        // The brackets set the name apart from its context: gemeinderat and keller with a=1, b=2
        // print as "gemeinderat [keller]".
        if (i == candidato.a) *os << "[";
        *os << candidato.parole[i];
        if (i + 1 == candidato.b) *os << "]";
    }
    *os << " a=" << candidato.a << " b=" << candidato.b << " " << candidato.punteggio << "}";
}

testo::Entita nome_da_modello(std::uint32_t pagina, testo::TestoRiquadri intervallo,
                              std::string_view codice_regola, float punteggio) {
    std::string motivo(testo::testo_motivo("nome_modello"));
    if (!intervallo.visibile) motivo += testo::testo_motivo("invisibile");
    // Only the riquadri member is moved from, so testo and visibile can still be read in the same
    // call, whatever order the arguments are evaluated in.
    auto nome =
        testo::nuova_entita(testo::Tipo::nome_persona, pagina, std::move(intervallo.riquadri),
                            intervallo.testo, intervallo.testo, std::string(codice_regola),
                            std::move(motivo), std::min(punteggio, 1.0F), intervallo.visibile);
    nome.needs_confirmation = true;
    return nome;
}

}  // namespace velocarta::nomi_modello
