/*
 * Rebuilds a line as a chain of segments and tries runs of them, longest first, against the
 * pattern validators. costruisci splits the words into tokens, glues those that touch and marks
 * each boundary between segments as soft or hard; a window grows only across soft ones. A
 * recognised window is reduced to one group per page word, and aggiungi checks it against the list
 * before appending it. Pieces refer to words and tokens by index, so they are meaningful only
 * beside the token table filled with them.
 */
#include "passaggi/segmenti_token.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "passaggi/finestre_parola.hpp"
#include "passaggi/regole_identificativi.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/unicode.hpp"
#include "validators/classificatore.hpp"

namespace velocarta::passaggi {

namespace {

using testo::DocumentRect;
using testo::Tipo;

// Two segments further apart than this many heights never form one value.
constexpr double altezze_separazione = 1.5;

// A (word of the line, token of the word) pair.
using PezzoToken = std::pair<std::size_t, std::size_t>;

// Either a single token or several tokens of successive words glued without a blank. The pieces
// stand in reading order, so the first one is where the text begins.
struct Segmento {
    std::string testo;
    std::vector<PezzoToken> pezzi;
};

// For n segments, n at least 1, there are n - 1 boundaries. The token table has an entry for every
// word of the line, even one without tokens, so a word's index works in both.
struct Segmenti {
    std::vector<Segmento> segmenti;
    std::vector<bool> morbidi;  // between segment k and k + 1: may belong to one value
    std::vector<std::vector<IntervalloToken>> token;  // of each word of the line
};

// Counts characters, not bytes: a blank encoded in several bytes counts once. prossimo_carattere
// moves `pos` on, hence the loop without a step of its own.
std::size_t caratteri_spazio(std::string_view t) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < t.size();) {
        if (testo::e_spazio_bianco(testo::prossimo_carattere(t, pos))) ++n;
    }
    return n;
}

// Goes from left to right and, for each token, either opens a new segment or extends the last one.
// The tests run from the surest sign to the weakest: blanks in the text first, then touching
// boxes, then the width of the gap.
void costruisci(const testo::RigaTesto& riga, double tolleranza, Segmenti& s) {
    s.segmenti.clear();
    s.morbidi.clear();
    s.token.resize(riga.parole.size());
    const auto nuovo = [&](std::string_view testo_token, PezzoToken pezzo, bool morbido) {
        // A boundary is recorded only when a segment already stands before it, which keeps
        // `morbidi` one shorter than `segmenti`.
        if (!s.segmenti.empty()) s.morbidi.push_back(morbido);
        s.segmenti.push_back({std::string(testo_token), {pezzo}});
    };
    std::optional<std::size_t> precedente;  // the last word that had tokens
    std::size_t spazi = 0;                  // white-space characters since the previous token
    for (std::size_t w = 0; w < riga.parole.size(); ++w) {
        const auto& parola = *riga.parole[w];
        const std::string_view t = parola.testo;
        auto& token = s.token[w];
        intervalli_token(t, token);
        if (token.empty()) {
            // A word without tokens still separates its neighbours. It counts as at least one
            // blank even when its text is empty, so the words around it are never glued; with two
            // characters it already makes the boundary hard.
            spazi += std::max<std::size_t>(1, testo::conta_caratteri(t));
            continue;
        }
        for (std::size_t k = 0; k < token.size(); ++k) {
            const auto [inizio, fine] = token[k];
            const std::string_view testo_token = t.substr(inizio, fine - inizio);
            // Within one word the boxes say nothing about the gap, so the text between two tokens
            // decides: exactly one character makes a soft boundary, any other number a hard one.
            if (k > 0) {
                const auto tra = t.substr(token[k - 1].second, inizio - token[k - 1].second);
                nuovo(testo_token, {w, k}, testo::conta_caratteri(tra) == 1);
                continue;
            }
            // The first token of the line has no boundary before it, so the flag passed here is
            // dropped.
            if (!precedente) {
                nuovo(testo_token, {w, k}, true);
                continue;
            }
            // Blanks after the previous token, words without tokens in between and blanks before
            // this token add up. One blank ending the last word and one opening this word make 2,
            // a hard boundary. Only a total of 0 leaves the decision to the boxes.
            spazi += caratteri_spazio(t.substr(0, inizio));
            if (spazi > 0) {
                nuovo(testo_token, {w, k}, spazi == 1);
                continue;
            }
            const auto& prima = *riga.parole[*precedente];
            // Extends the last segment in place and records no boundary. A value broken into
            // several touching words thus takes up one place in the window.
            if (scritte_unite(prima, parola, tolleranza)) {
                s.segmenti.back().testo += testo_token;
                s.segmenti.back().pezzi.emplace_back(w, k);
                continue;
            }
            // The taller of the two words sets the scale: with heights 10 and 12 a gap of 18 is
            // still soft and one of 19 is hard. Overlapping boxes give a negative gap, which is
            // soft too.
            const double h =
                std::max(testo::altezza(prima.riquadro), testo::altezza(parola.riquadro));
            nuovo(testo_token, {w, k},
                  parola.riquadro.x0 - prima.riquadro.x1 <= altezze_separazione * h);
        }
        // Reached only by words with tokens, so the next word is compared with the last one that
        // had text, and the blank count restarts from what follows its last token.
        precedente = w;
        spazi = caratteri_spazio(t.substr(token.back().second));
    }
}

// The length in bytes of the token a segment piece names.
std::size_t lunghezza_token(const Segmenti& s, PezzoToken pezzo) {
    const auto& [inizio, fine] = s.token[pezzo.first][pezzo.second];
    return fine - inizio;
}

// Applied only after a window has been recognised: a value of another type still uses up its
// segments, but gives no finding here.
bool tipo_ammesso(Tipo tipo) {
    return tipo == Tipo::email || tipo == Tipo::telefono || tipo == Tipo::iban ||
           tipo == Tipo::iban_ch || tipo == Tipo::uid;
}

// The comparisons are strict, so boxes that only share an edge, such as x from 0 to 10 and from 10
// to 20, do not intersect.
bool si_intersecano(const DocumentRect& a, const DocumentRect& b) {
    return a.x0 < b.x1 && a.x1 > b.x0 && a.y0 < b.y1 && a.y1 > b.y0;
}

// One intersecting pair is enough. An empty list on either side gives false, so an entity without
// boxes never counts as being in the same place.
bool interseca(std::span<const DocumentRect> a, std::span<const DocumentRect> b) {
    return std::ranges::any_of(a, [&](const DocumentRect& r) {
        return std::ranges::any_of(b, [&](const DocumentRect& q) { return si_intersecano(r, q); });
    });
}

// One word of a finding with the smallest and largest of its tokens there.
struct Gruppo {
    std::size_t parola = 0;
    std::size_t primo = 0;
    std::size_t ultimo = 0;
};

// Keeps one entry per page word, in order of first appearance. Pieces (2,1), (3,0) and (3,1) give
// word 2 with tokens 1 to 1 and word 3 with tokens 0 to 1. The number of entries is what tells a
// value spread over several words from one inside a single word.
std::vector<Gruppo> gruppi(std::span<const Segmento> finestra) {
    std::vector<Gruppo> g;
    for (const auto& segmento : finestra) {
        for (const auto& [w, k] : segmento.pezzi) {
            auto it = std::ranges::find(g, w, &Gruppo::parola);
            if (it == g.end()) {
                g.push_back({w, k, k});
            } else {
                it->primo = std::min(it->primo, k);
                it->ultimo = std::max(it->ultimo, k);
            }
        }
    }
    return g;
}

// Adds the value of a window unless the list already has it, after the e-mail addresses it
// holds.
void aggiungi(const testo::RigaTesto& riga, const Segmenti& s, std::span<const Gruppo> g,
              validators::Riconoscimento r, std::string_view candidato,
              std::vector<testo::Entita>& entita) {
    const std::uint32_t pagina = testo::pagina_riga(riga);
    std::vector<DocumentRect> riquadri;
    bool visibili = true;
    for (const auto& gruppo : g) {
        const auto& parola = *riga.parole[gruppo.parola];
        // A single hidden word is enough to mark the whole finding as hidden.
        visibili = visibili && parola.visibile;
        riquadri.push_back(riquadro_token_parola(parola, s.token[gruppo.parola].size(),
                                                 gruppo.primo, gruppo.ultimo));
    }
    // The box test keeps the same value written twice on a page as two findings; only a repeat in
    // the same place is dropped.
    const bool doppia = std::ranges::any_of(entita, [&](const testo::Entita& e) {
        return e.kind == r.tipo && e.page == pagina && e.normalized_value == r.valore &&
               interseca(e.rects, riquadri);
    });
    if (doppia) return;
    // Windows can catch only part of an e-mail address, so containment is tested both ways: a new
    // value inside a listed one is dropped, while listed values inside the new one are erased
    // before it is added.
    if (r.tipo.valore == Tipo::email) {
        const auto email_della_pagina = [&](const testo::Entita& e) {
            return e.kind.valore == Tipo::email && e.page == pagina;
        };
        // Part of an address already found there.
        const bool contenuta = std::ranges::any_of(entita, [&](const testo::Entita& e) {
            return email_della_pagina(e) &&
                   e.normalized_value.find(r.valore) != std::string::npos &&
                   interseca(e.rects, riquadri);
        });
        if (contenuta) return;
        // A listed address without boxes cannot pass the intersection test, so there the text
        // alone decides.
        std::erase_if(entita, [&](const testo::Entita& e) {
            return email_della_pagina(e) && e.normalized_value != r.valore &&
                   r.valore.find(e.normalized_value) != std::string::npos &&
                   (e.rects.empty() || interseca(e.rects, riquadri));
        });
    }
    const std::size_t pezzi = g.size();
    entita.push_back(entita_identificativo(std::move(r), pagina, std::move(riquadri), candidato,
                                           pezzi,
                                           visibili ? Visibilita::visibile : Visibilita::nascosta));
}

}  // namespace

void segmenti_token(const testo::RigaTesto& riga, double tolleranza,
                    std::vector<testo::Entita>& entita) {
    Segmenti s;
    costruisci(riga, tolleranza, s);
    const std::size_t n = s.segmenti.size();
    std::string unito;
    // After a recognised window `inizio` jumps past all of it, otherwise it moves by one segment.
    // No segment is therefore used in two recognised values.
    for (std::size_t inizio = 0; inizio < n;) {
        // finestra_da is asked only when more than finestra_massima segments remain; with fewer,
        // the end of the line already bounds the window.
        const std::size_t limite = n - inizio > finestra_massima
                                       ? finestra_da(s.segmenti[inizio].testo)
                                       : finestra_massima;
        std::size_t lunghezza = 1;
        // The index names the boundary after the window's current last segment. The length test
        // comes first and keeps it within `morbidi`.
        while (lunghezza < std::min(n - inizio, limite) && s.morbidi[inizio + lunghezza - 1])
            ++lunghezza;
        bool consumata = false;
        // Longest first, so a value in groups is taken whole before a shorter run inside it can
        // match. Each `continue` passes to the next shorter window, except once `consumata` is
        // set, when it ends the loop.
        for (; lunghezza >= 1 && !consumata; --lunghezza) {
            // The candidate is a view into this buffer, so the buffer may be refilled only when
            // the previous window is finished with.
            unito.clear();
            for (std::size_t k = inizio; k < inizio + lunghezza; ++k) {
                if (k > inizio) unito += ' ';
                unito += s.segmenti[k].testo;
            }
            auto candidato = pulisci_candidato(unito);
            if (!da_classificare(candidato, lunghezza)) continue;
            auto r = validators::validate_patterns(candidato);
            if (!r) {
                // The value's offset is measured from the start of `unito`, where the first token
                // lies. If that token has 10 bytes, a value starting at byte 4 is accepted and one
                // starting at byte 10 or later is not.
                auto etichettato = classifica_dopo_etichetta(candidato);
                // The label must be glued to the value in the first token, not a word of its own
                // that the segment glued to it.
                if (!etichettato ||
                    static_cast<std::size_t>(etichettato->valore.data() - unito.data()) >=
                        lunghezza_token(s, s.segmenti[inizio].pezzi.front()))
                    continue;
                r = std::move(etichettato->riconoscimento);
                candidato = etichettato->valore;
            }
            consumata = true;
            // Taken before `inizio` moves on, since the span starts at the old position.
            const auto finestra = std::span(s.segmenti).subspan(inizio, lunghezza);
            inizio += lunghezza;
            // Postcodes, AVS numbers and plates are the other stages' findings.
            if (!tipo_ammesso(r->tipo.valore)) continue;
            const auto g = gruppi(finestra);
            // A value inside one word was the word windows' to find.
            if (g.size() < 2) continue;
            aggiungi(riga, s, g, std::move(*r), candidato, entita);
        }
        if (!consumata) ++inizio;
    }
}

}  // namespace velocarta::passaggi
