/*
 * Compares an OCR reading of a page with the page's text words and turns the result into word
 * lists and a session record. compare_ocr_with_text cuts both sides into pieces, judges each OCR
 * piece by the text pieces its box overlaps, then rebuilds words from the outcomes. The other
 * public functions read that result and compare nothing themselves. The discordant indices are
 * positions in the text-word list, so later steps must be given the same list in the same order.
 */
#include "analysis/text_page_ocr.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "estrazione_parole/ocr_tokens.hpp"

namespace velocarta::analysis {

namespace {

using estrazione_parole::TokenBox;
using testo::DocumentRect;
using testo::ParolaPagina;

// A text piece shares an OCR piece when their intersection holds this share of either area.
constexpr double QUOTA_SOVRAPPOSIZIONE = 0.3;
// Touching pieces of one written word: centres within half the smaller height, gaps within
// 0.08 of it.
constexpr double TOLLERANZA_CENTRO = 0.5;
constexpr double TOLLERANZA_SPAZIO = 0.08;

struct PezzoTesto {
    TokenBox pezzo;
    std::size_t posizione = 0;  // of its word in the page's text-word list
    std::string chiave;
    // Of text that does not run to the right on the displayed page (a slip set across it, every
    // line of a page shown turned). Tesseract reads upright lines: what it makes of turned glyphs
    // is no reading of them, so it neither confirms nor contradicts them, and is no word drawn
    // beside them either.
    bool girato = false;
};

// A degenerate area still counts as a tiny positive one, so a zero-height piece can share.
double area_minima(const DocumentRect& r) {
    return std::max(testo::larghezza(r) * testo::altezza(r), DBL_MIN);
}

// Enough overlap on either side counts, so boxes of very different size can still share. An OCR
// box of 100 by 10 over a text box of 20 by 10 has 200 in common: short of the 300 needed of the
// OCR area, but well over the 60 needed of the text area.
bool sotto(const DocumentRect& ocr, const DocumentRect& testo) {
    const double w = std::min(ocr.x1, testo.x1) - std::max(ocr.x0, testo.x0);
    const double h = std::min(ocr.y1, testo.y1) - std::max(ocr.y0, testo.y0);
    if (!(w > 0) || !(h > 0)) return false;
    const double comune = w * h;
    return comune >= QUOTA_SOVRAPPOSIZIONE * area_minima(ocr) ||
           comune >= QUOTA_SOVRAPPOSIZIONE * area_minima(testo);
}

std::vector<PezzoTesto> pezzi_testo(std::span<const ParolaPagina> parole) {
    std::vector<PezzoTesto> pezzi;
    estrazione_parole::NonemptyWordWalk cammino(parole);
    while (auto voce = estrazione_parole::next_nonempty_word(cammino)) {
        // Taken before the piece is moved away below, after which its text can no longer be relied
        // on.
        auto chiave = estrazione_parole::alphanumeric_only(voce->second.text);
        const auto& parola = parole[voce->first];
        const bool girato = parola.verticale || parola.verso != testo::Verso::a_destra;
        pezzi.push_back({std::move(voce->second), voce->first, std::move(chiave), girato});
    }
    return pezzi;
}

// Pieces that touch on one line, left to right: one word the text layer writes in pieces.
bool pezzi_contigui(std::vector<const PezzoTesto*> pezzi) {
    // Sorts this function's own copy of the list, so the caller's pieces keep the order in which
    // their keys were joined.
    std::stable_sort(pezzi.begin(), pezzi.end(), [](const PezzoTesto* a, const PezzoTesto* b) {
        return a->pezzo.box.x0 < b->pezzo.box.x0;
    });
    for (std::size_t i = 1; i < pezzi.size(); ++i) {
        const DocumentRect& a = pezzi[i - 1]->pezzo.box;
        const DocumentRect& b = pezzi[i]->pezzo.box;
        // Both limits scale with the smaller height: for heights 10 and 12 the centres may lie 5
        // apart and the gap may be 0.8. Overlapping pieces have a negative gap and pass.
        const double h = std::min(testo::altezza(a), testo::altezza(b));
        if (!(h > 0)) return false;
        if (!(std::abs(testo::centro_y(a) - testo::centro_y(b)) <= TOLLERANZA_CENTRO * h))
            return false;
        if (!(b.x0 - a.x1 <= TOLLERANZA_SPAZIO * h)) return false;
    }
    return true;
}

struct EsitoPezzo {
    PieceOutcome esito = PieceOutcome::agree;
    std::vector<std::size_t> posizioni;  // the text words marked discordant
};

EsitoPezzo esito_pezzo(const TokenBox& pezzo_ocr, const std::vector<PezzoTesto>& testo_pagina) {
    const std::string chiave = estrazione_parole::alphanumeric_only(pezzo_ocr.text);
    // Punctuation alone says nothing about the text layer.
    if (chiave.empty()) return {};

    std::vector<const PezzoTesto*> sotto_pezzo;
    bool su_testo_girato = false;
    for (const auto& pezzo : testo_pagina) {
        if (!sotto(pezzo_ocr.box, pezzo.pezzo.box)) continue;
        if (pezzo.girato) {
            su_testo_girato = true;
        } else {
            sotto_pezzo.push_back(&pezzo);
        }
    }
    // With only turned text under it the piece counts as agreeing, which keeps it out of the drawn
    // words. Where upright text lies there too, that text alone is compared.
    if (sotto_pezzo.empty())
        return {su_testo_girato ? PieceOutcome::agree : PieceOutcome::no_text, {}};

    std::string unita;
    for (const auto* pezzo : sotto_pezzo) unita += pezzo->chiave;
    std::vector<std::size_t> posizioni;
    posizioni.reserve(sotto_pezzo.size());
    for (const auto* pezzo : sotto_pezzo) posizioni.push_back(pezzo->posizione);

    // Must come before the containment test below, which equal text would pass as agreement. OCR
    // "1234" over the text pieces "12" and "34" is in_pieces when they touch; with a wide gap
    // between them it falls through and agrees.
    if (!unita.empty() && unita == chiave && sotto_pezzo.size() >= 2 &&
        pezzi_contigui(sotto_pezzo)) {
        return {PieceOutcome::in_pieces, std::move(posizioni)};
    }
    // Containment works one way: OCR "34" over "1234" agrees, while OCR "1234" over "123" is a
    // mismatch. Text without letters or digits under a readable OCR piece is a mismatch too.
    if (!unita.empty() && unita.find(chiave) != std::string::npos) return {};

    const bool visibile = std::any_of(sotto_pezzo.begin(), sotto_pezzo.end(),
                                      [](const PezzoTesto* p) { return p->pezzo.visible; });
    return {visibile ? PieceOutcome::mismatch_visible : PieceOutcome::mismatch_hidden,
            std::move(posizioni)};
}

bool discordante(PieceOutcome esito) {
    return esito == PieceOutcome::mismatch_hidden || esito == PieceOutcome::mismatch_visible ||
           esito == PieceOutcome::in_pieces;
}

// Counts pieces, not words, so one OCR word can raise several counters. There is no default case:
// a new outcome needs its own counter here or it goes uncounted.
void conta(OcrComparison& confronto, PieceOutcome esito) {
    switch (esito) {
        case PieceOutcome::agree:
            ++confronto.count_agree;
            break;
        case PieceOutcome::no_text:
            ++confronto.count_no_text;
            break;
        case PieceOutcome::mismatch_hidden:
            ++confronto.count_mismatch_hidden;
            break;
        case PieceOutcome::mismatch_visible:
            ++confronto.count_mismatch_visible;
            break;
        case PieceOutcome::in_pieces:
            ++confronto.count_in_pieces;
            break;
    }
}

void unisci_in(std::vector<ParolaPagina>& destinazione,
               std::span<const std::reference_wrapper<const TokenBox>> pezzi,
               const ParolaPagina& parola_ocr) {
    if (auto parola =
            estrazione_parole::join_word_texts(pezzi, parola_ocr.pagina, parola_ocr.verticale)) {
        destinazione.push_back(std::move(*parola));
    }
}

}  // namespace

OcrComparison compare_ocr_with_text(std::span<const ParolaPagina> text_words,
                                    const ocr::OcrResult& ocr) {
    const std::vector<PezzoTesto> testo_pagina = pezzi_testo(text_words);
    OcrComparison confronto;
    confronto.inchiostro_non_letto = ocr.inchiostro_non_letto;

    for (const ParolaPagina& parola_ocr : ocr.parole) {
        std::vector<TokenBox> pezzi;
        estrazione_parole::NonemptyWordWalk cammino(std::span(&parola_ocr, 1));
        while (auto voce = estrazione_parole::next_nonempty_word(cammino))
            pezzi.push_back(std::move(voce->second));

        std::vector<PieceOutcome> esiti;
        esiti.reserve(pezzi.size());
        std::vector<std::size_t> segnate;
        for (const auto& pezzo : pezzi) {
            auto esito = esito_pezzo(pezzo, testo_pagina);
            conta(confronto, esito.esito);
            esiti.push_back(esito.esito);
            segnate.insert(segnate.end(), esito.posizioni.begin(), esito.posizioni.end());
        }

        // One discordant piece sends the whole OCR word to the discordant list, pieces with no
        // text under them included, so none of it also becomes a drawn word. Only the discordant
        // pieces contribute text positions.
        if (std::any_of(esiti.begin(), esiti.end(), discordante)) {
            std::vector<std::reference_wrapper<const TokenBox>> tutti(pezzi.begin(), pezzi.end());
            unisci_in(confronto.discordant_words, tutti, parola_ocr);
            confronto.discordant_indices.insert(confronto.discordant_indices.end(), segnate.begin(),
                                                segnate.end());
            continue;
        }
        // Every run of pieces with nothing under them is one word read in a drawn part.
        std::vector<std::reference_wrapper<const TokenBox>> corsa;
        // The extra turn at i == pezzi.size() closes a run that reaches the last piece; the bound
        // is tested first so that esiti is not read past its end. Outcomes no_text, no_text,
        // agree, no_text give two runs: pieces 0 and 1, then piece 3.
        for (std::size_t i = 0; i <= pezzi.size(); ++i) {
            if (i < pezzi.size() && esiti[i] == PieceOutcome::no_text) {
                corsa.emplace_back(pezzi[i]);
                continue;
            }
            unisci_in(confronto.drawn_words, corsa, parola_ocr);
            corsa.clear();
        }
    }

    auto& indici = confronto.discordant_indices;
    // A text word under several discordant pieces was added once for each. unique drops only
    // neighbouring repeats, so the sort comes first: 7, 3, 7 becomes 3, 7, 7 and then 3, 7.
    std::sort(indici.begin(), indici.end());
    indici.erase(std::unique(indici.begin(), indici.end()), indici.end());
    return confronto;
}

std::vector<std::vector<ParolaPagina>> comparison_word_variants(
    std::span<const ParolaPagina> text_words, const OcrComparison& comparison) {
    std::vector<std::vector<ParolaPagina>> varianti;
    const std::vector<ParolaPagina> testo(text_words.begin(), text_words.end());
    if (!comparison.drawn_words.empty()) {
        std::vector<ParolaPagina> con_disegnate = testo;
        con_disegnate.insert(con_disegnate.end(), comparison.drawn_words.begin(),
                             comparison.drawn_words.end());
        varianti.push_back(std::move(con_disegnate));
    }
    // The indices are applied to testo, so text_words must be the list the comparison was made
    // from. Nothing is added when the filter gives no list, so the result holds from zero to two
    // variants.
    if (auto corrette = ocr::filter_page_words(comparison.drawn_words, comparison.discordant_words,
                                               comparison.discordant_indices, testo)) {
        varianti.push_back(std::move(*corrette));
    }
    return varianti;
}

state::OcrPageCheck build_ocr_page_check(const TextPageOcr& comparison,
                                         const std::vector<ParolaPagina>& text_words) {
    state::OcrPageCheck controllo;
    if (!comparison) {
        controllo.status = state::EsitoControlloOcr::fallito;
        return controllo;
    }
    const OcrComparison& c = *comparison;
    controllo.drawn_boxes = ocr::word_boxes_of_lists(c.drawn_words, c.discordant_words);
    controllo.discordant_words = c.discordant_words;
    controllo.corrected_words =
        ocr::filter_page_words(c.drawn_words, c.discordant_words, c.discordant_indices, text_words);
    controllo.count_no_text = c.count_no_text;
    controllo.count_mismatch_hidden = c.count_mismatch_hidden;
    controllo.count_mismatch_visible = c.count_mismatch_visible;
    controllo.count_in_pieces = c.count_in_pieces;
    // Unread ink outranks drawn data: a page with both gets the unread-ink status, though its
    // lists are filled all the same. With neither, the record keeps its default status.
    if (ocr::ha_inchiostro_non_letto(c.inchiostro_non_letto)) {
        controllo.status = state::EsitoControlloOcr::inchiostro_non_letto;
    } else if (!c.drawn_words.empty() || !c.discordant_words.empty()) {
        controllo.status = state::EsitoControlloOcr::dati_disegnati;
    }
    return controllo;
}

std::vector<ParolaPagina> text_page_ocr_words(const TextPageOcr& comparison) {
    if (!comparison) return {};
    std::vector<ParolaPagina> parole = comparison->drawn_words;
    parole.insert(parole.end(), comparison->discordant_words.begin(),
                  comparison->discordant_words.end());
    return parole;
}

}  // namespace velocarta::analysis
