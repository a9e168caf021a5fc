/*
 * Repairs the split words, builds lines from them, tokenises the lines and joins the result; each
 * step reads what the one before produced.
 */
#include "nomi/testo_pagina.hpp"

#include "nomi/nomi_testo.hpp"
#include "testo/righe_testo.hpp"
#include "testo/testo_modello.hpp"

namespace velocarta::nomi {

std::string testo_pagina(const std::vector<testo::ParolaPagina>& parole) {
    const auto riparate = unisci_pezzi(parole);
    const auto righe = testo::costruisci_righe(riparate.parole());
    const auto token = testo::token_righe(righe);
    return testo::unisci_testi_righe(token).testo;
}

}  // namespace velocarta::nomi
