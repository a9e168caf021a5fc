/*
 * Counts the tokens of a page word and lets the word take new piece boxes only when their number
 * matches that count. Also copies and prints words.
 */
#include "testo/parola_pagina.hpp"

#include "testo/spazi.hpp"

namespace velocarta::testo {

std::size_t conta_token(std::string_view testo) {
    std::size_t token = 0;
    per_ogni_token(testo, [&](std::string_view) { ++token; });
    return token;
}

ParolaPagina nuova_parola(ParolaPagina parola, std::vector<DocumentRect> riquadri_offerti) {
    // For the text "Via Roma" two boxes are taken and three are refused. A blank text has zero
    // tokens, so an empty offer matches and clears the list.
    if (conta_token(parola.testo) == riquadri_offerti.size()) {
        parola.riquadri_pezzi = std::move(riquadri_offerti);
    }
    return parola;
}

ParolaPagina clona_parola_pagina(const ParolaPagina& parola) {
    return parola;
}

void PrintTo(const ParolaPagina& parola, std::ostream* os) {
    *os << "ParolaPagina{\"" << parola.testo << "\" p" << parola.pagina << " ";
    PrintTo(parola.riquadro, os);
    *os << " pezzi=" << parola.riquadri_pezzi.size();
    // From here on only what differs from a field's default is printed.
    if (parola.nome_campo) *os << " campo=\"" << *parola.nome_campo << "\"";
    if (!parola.visibile) *os << " invisibile";
    if (parola.pezzi_ocr) *os << " pezzi_ocr";
    if (parola.verticale) *os << " verticale";
    if (parola.verso != Verso::a_destra) {
        *os << " ";
        PrintTo(parola.verso, os);
    }
    *os << "}";
}

}  // namespace velocarta::testo
