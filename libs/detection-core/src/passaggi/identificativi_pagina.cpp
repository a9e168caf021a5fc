/*
 * Runs the stages over one page and gathers their findings in one list. The lines are built once
 * and shared by all stages. Order matters: testo_ricostruito compares its values with the findings
 * already listed and may erase some, so the word windows and the joined IBANs must be in the list
 * before it runs.
 */
#include "passaggi/identificativi_pagina.hpp"

#include <array>

#include "passaggi/estensione_riquadro.hpp"
#include "passaggi/finestre_parola.hpp"
#include "passaggi/identificativi_divisi.hpp"
#include "passaggi/segmenti_token.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::passaggi {

namespace {

// Words closer than this share of the taller height are written together: touching first, then
// with the looser tolerance.
constexpr std::array<double, 2> TOLLERANZE_INCOLLA{0.15, 0.45};

}  // namespace

std::vector<testo::Entita> detect_page_text(std::span<const testo::ParolaPagina> parole) {
    std::vector<testo::Entita> entita;
    const auto righe = testo::costruisci_righe(parole);
    finestre_parole(parole, righe, entita);
    auto iban = pezzi_iban(righe);
    entita.insert(entita.end(), std::make_move_iterator(iban.begin()),
                  std::make_move_iterator(iban.end()));
    for (const auto& riga : righe) {
        if (riga.parole.size() < 2) continue;
        // The tight tolerance goes first; an e-mail address cut short at 0.15 gives way when 0.45
        // yields a longer one covering its boxes.
        for (const double t : TOLLERANZE_INCOLLA) testo_ricostruito(riga, t, entita);
    }
    for (const auto& riga : righe) {
        if (riga.parole.size() < 2) continue;
        for (const double t : TOLLERANZE_INCOLLA) segmenti_token(riga, t, entita);
    }
    estendi_riquadro_finale(parole, entita);
    return entita;
}

}  // namespace velocarta::passaggi
