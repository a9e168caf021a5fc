#pragma once
// A test page as the model saw it: its words read into lines, the text the model was given, and
// spans placed on that text by the words they cover instead of by counted offsets.
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modello_nomi/stato_ner.hpp"
#include "nomi/testo_pagina.hpp"
#include "nomi_modello/conferma_span.hpp"
#include "nomi_modello/righe_documento.hpp"
#include "support/pagina_prova.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi_modello {

// The words of a line half a height apart: the piece repair joins a short word to its neighbour
// across the builder's normal blank (0.3 heights), as it would two pieces of one word.
inline std::vector<prova::Parola> staccate(std::string_view testo) {
    std::vector<prova::Parola> parole;
    for (const auto parola : testo::dividi_parole(testo))
        parole.push_back(prova::Parola(parola).spazio(0.5));
    return parole;
}

// The span over the `occorrenza`-th writing of `parte` in `testo` (counted in characters).
inline modello_nomi::SpanModello span_su(std::string_view testo, std::string_view parte,
                                         float punteggio, std::size_t occorrenza = 0) {
    std::size_t byte = testo.find(parte);
    for (std::size_t k = 0; k < occorrenza && byte != std::string_view::npos; ++k)
        byte = testo.find(parte, byte + 1);
    EXPECT_NE(byte, std::string_view::npos) << parte << " is not in " << testo;
    if (byte == std::string_view::npos) return {};
    const std::size_t inizio = testo::conta_caratteri(testo.substr(0, byte));
    return {inizio, inizio + testo::conta_caratteri(parte), punteggio};
}

// The outcome of a page the model read, with spans over the given writings.
struct SpanProva {
    std::string_view parte;
    float punteggio;
    std::size_t occorrenza = 0;
};
inline modello_nomi::EsitoNerPagina esito_letto(const std::vector<testo::ParolaPagina>& parole,
                                                std::vector<SpanProva> span = {}) {
    modello_nomi::EsitoNerPagina esito;
    esito.testo = nomi::testo_pagina(parole);
    esito.spans.emplace();
    for (const auto& s : span)
        esito.spans->push_back(span_su(*esito.testo, s.parte, s.punteggio, s.occorrenza));
    return esito;
}

struct PaginaModello {
    explicit PaginaModello(prova::PaginaProva p)
        : pagina(std::move(p)),
          lette(pagina.parole()),
          testo(nomi::testo_pagina(pagina.parole())),
          caratteri(caratteri_di(testo)) {}
    PaginaModello(const PaginaModello&) = delete;
    PaginaModello& operator=(const PaginaModello&) = delete;

    // conferma_span_modello over spans placed on the page's writings.
    EsitoNomiModello conferma(std::vector<SpanProva> span, const ParoleConferma& parole = {},
                              std::span<const testo::Entita> precedenti = {}) const {
        EsitoNomiModello record;
        conferma_span_modello(lette.righe, esito_letto(pagina.parole(), std::move(span)), caratteri,
                              parole, precedenti, record);
        return record;
    }
    // A finding over tokens [inizio, fine) of line `riga`, as an earlier detector made it.
    testo::Entita trovata(testo::Tipo tipo, std::size_t riga, std::size_t inizio,
                          std::size_t fine) const {
        const auto r = testo::testo_riquadri_intervallo(lette.righe.at(riga).parole,
                                                        lette.token.at(riga), inizio, fine);
        EXPECT_TRUE(r.has_value());
        return testo::nuova_entita(tipo, pagina.pagina(), r ? r->riquadri : decltype(r->riquadri){},
                                   r ? r->testo : "", r ? r->testo : "", "regola", "", 0.75F, true);
    }

    const prova::PaginaProva pagina;
    const RighePagina lette;
    const std::string testo;
    const std::u32string caratteri;
};

inline std::vector<std::string> testi_entita(std::span<const testo::Entita> entita) {
    std::vector<std::string> t;
    for (const auto& e : entita) t.push_back(e.text);
    return t;
}

}  // namespace velocarta::nomi_modello
