#pragma once
// ParolaPagina: one page word or text piece, the unit of page text for every detector.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "testo/cornice_lettura.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::testo {

struct ParolaPagina {
    std::string testo;
    // Empty, or exactly one box per token of `testo`, in token order (see nuova_parola).
    std::vector<DocumentRect> riquadri_pezzi;
    // Present only for the value of a filled form field: the field's name.
    std::optional<std::string> nome_campo;
    DocumentRect riquadro;
    std::uint32_t pagina = 0;
    bool visibile = true;
    // A word joined from the tokens of an OCR word that kept one box per token.
    bool pezzi_ocr = false;
    // The text runs across the displayed page.
    bool verticale = false;
    // Which way it runs there, as the text layer tells; words made otherwise (OCR, form fields)
    // run to the right.
    Verso verso = Verso::a_destra;

    friend bool operator==(const ParolaPagina&, const ParolaPagina&) = default;
};

// Tokens are maximal runs of characters outside Unicode white space.
std::size_t conta_token(std::string_view testo);

// The one constructor for words with piece boxes: the offered boxes are kept only when there is
// exactly one per token; otherwise the word keeps the list it came with.
ParolaPagina nuova_parola(ParolaPagina parola, std::vector<DocumentRect> riquadri_offerti);

ParolaPagina clona_parola_pagina(const ParolaPagina& parola);

void PrintTo(const ParolaPagina& parola, std::ostream* os);

}  // namespace velocarta::testo
