/*
 * Prepares the words of one page once, then runs a fixed chain of detectors that append to one
 * shared list. The measured line pitch picks the branch: with one, block rules and aligned address
 * reading take part; without one, addresses are read from the text of the lines alone.
 */
#include "passaggi/rileva_pagina.hpp"

#include "aziende/aziende.hpp"
#include "date_nascita/date_nascita.hpp"
#include "indirizzi/indirizzi.hpp"
#include "nomi/nomi_testo.hpp"
#include "nomi/rileva_nomi_testo.hpp"
#include "passaggi/blocchi_indirizzo.hpp"
#include "passaggi/estensione_riquadro.hpp"
#include "passaggi/passo_righe.hpp"
#include "riferimenti/rileva_riferimenti.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::passaggi {

std::vector<testo::Entita> rileva_pagina(const std::vector<testo::ParolaPagina>& parole) {
    std::vector<testo::Entita> entita;
    const auto riparate = nomi::unisci_pezzi(parole);
    // The lines built below hold pointers to words, not copies, so `riparate` has to stay alive
    // until the last detector has run.
    const auto& unite = riparate.parole();
    const auto righe = testo::costruisci_righe(unite);
    const auto token = testo::token_righe(righe);
    const auto passo = passo_righe(righe);

    // Without left-aligned line pairs nothing is read by its position: no blocks, and the
    // address detector leaves the line above a postcode alone.
    if (passo) {
        // Each call gets all the lines plus the index r. Blocks go in before the address detector,
        // which receives them in `entita`.
        for (std::size_t r = 0; r < righe.size(); ++r) regole_blocco(righe, r, *passo, entita);
        indirizzi::rileva_indirizzi(righe, token, indirizzi::RigheAllineate::si, entita, *passo);
    } else {
        indirizzi::rileva_indirizzi(righe, token, indirizzi::RigheAllineate::no, entita, 0.0);
    }
    nomi::rileva_nomi_testo(righe, token, entita);
    date_nascita::rileva_date_nascita(righe, token, righe.size(), entita);
    riferimenti::rileva_riferimenti(righe, token, righe.size(), entita);
    aziende::rileva_aziende(righe, token, righe.size(), entita);
    estendi_riquadro_finale(unite, entita);
    return entita;
}

}  // namespace velocarta::passaggi
