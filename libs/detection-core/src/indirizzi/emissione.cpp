/*
 * Turns the token range an address rule found into boxes and text, then appends a new address
 * entity or folds the range into one already on the page. emetti_indirizzo asks coincidenti for a
 * match, and the outcome decides whether to append, widen the matched entity or leave its boxes
 * alone. The plain walk in riquadri_coincidenti and the indexed lookup of IndirizziEmessi share
 * one box test and must agree on the answer. The index stores list positions, so entities must
 * keep their places while it is in use.
 */
#include "indirizzi/emissione.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "indirizzi/forme_parola.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/vie.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"
#include "testo/normalizza.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

namespace {

// Leading words that label an address rather than belong to it.
constexpr std::array<std::string_view, 10> ETICHETTE_INDIRIZZO{
    "adresse",   "address",   "wohnort",   "domicile",  "wohnsitz",
    "domicilio", "indirizzo", "residenza", "anschrift", "wohnadresse",
};

constexpr double margine = 0.5;

// The first token is a label ("Domicilio:", "Wohnort", "Name:") and not part of the address.
bool etichetta_iniziale(std::string_view primo) {
    // Known labels pass with or without a colon. Another word needs one and may hold only letters
    // and hyphens, so "Name:" is a label but "12:" is not, and a lone ":" fails because nothing is
    // left of it.
    std::string_view resto = primo;
    bool due_punti = false;
    while (resto.ends_with(':')) {
        resto.remove_suffix(1);
        due_punti = true;
    }
    const std::string minuscole = testo::minuscolo(resto);
    if (in_elenco(ETICHETTE_INDIRIZZO, minuscole)) return true;
    const bool lettere =
        solo_caratteri(resto, [](char32_t c) { return c == '-' || testo::e_alfabetico(c); });
    // "Bahnhofstrasse:" in a form is the street itself.
    return lettere && due_punti && !parola_via(primo);
}

// The looser test: the sides may stick out by the margin, but of the height only the centre cy
// must lie in r. With r from y 10 to 20, a box from 8 to 21 has its centre at 14.5 and passes
// here, yet fails contenuto, so it widens r.
bool dentro(const testo::DocumentRect& nuovo, const testo::DocumentRect& r, double cy) {
    return r.x0 - margine <= nuovo.x0 && nuovo.x1 <= r.x1 + margine && r.y0 <= cy && cy <= r.y1;
}

bool contenuto(const testo::DocumentRect& nuovo, const testo::DocumentRect& r) {
    return r.x0 - margine <= nuovo.x0 && nuovo.x1 <= r.x1 + margine && r.y0 - margine <= nuovo.y0 &&
           nuovo.y1 <= r.y1 + margine;
}

}  // namespace

// Indexes the whole list for this one call; with many findings, keep one IndirizziEmessi and use
// the other overload.
void emetti_indirizzo(Parole parole, Token token, const RilevamentoIndirizzo& rilevamento,
                      std::vector<testo::Entita>& entita) {
    IndirizziEmessi emessi(entita);
    emetti_indirizzo(parole, token, rilevamento, emessi);
}

void emetti_indirizzo(Parole parole, Token token, const RilevamentoIndirizzo& rilevamento,
                      IndirizziEmessi& emessi) {
    std::size_t inizio = rilevamento.inizio;
    // The label is dropped only from a range of two tokens or more, so the range never becomes
    // empty: [0, 3) becomes [1, 3).
    if (!token.empty() && rilevamento.inizio == 0 && rilevamento.fine >= 2 &&
        etichetta_iniziale(token[0].testo))
        inizio = 1;
    auto intervallo = testo::testo_riquadri_intervallo(parole, token, inizio, rilevamento.fine);
    if (!intervallo) return;
    const std::uint32_t pagina = parole.empty() ? 0 : parole.front()->pagina;

    // The match must come first, because the boxes are moved out of the range when a new entity is
    // made.
    auto coincidenza = emessi.coincidenti(pagina, intervallo->riquadri);
    if (coincidenza.esito == Coincidenza::Esito::nessuna) {
        std::string motivo(rilevamento.motivo);
        if (!intervallo->visibile) motivo += testo::testo_motivo("invisibile");
        auto nuova = testo::nuova_entita(
            testo::Tipo::indirizzo, pagina, std::move(intervallo->riquadri), intervallo->testo,
            intervallo->testo, std::string(rilevamento.codice), std::move(motivo),
            rilevamento.forte ? 0.6F : 0.45F, intervallo->visibile);
        nuova.needs_confirmation = rilevamento.da_confermare;
        emessi.aggiungi(std::move(nuova));
        return;
    }
    // A covered finding changes no boxes. unisci rebuilds the entity in the same slot, so the
    // index stays good for the step after it.
    if (coincidenza.esito == Coincidenza::Esito::allargata)
        emessi.unisci(coincidenza.indice, std::move(coincidenza.riquadri));
    // A sure finding clears the doubt of the entity it folds into; a doubtful one never sets it.
    if (!rilevamento.da_confermare) emessi.entita()[coincidenza.indice].needs_confirmation = false;
}

void unisci_in_entita(std::vector<testo::Entita>& entita, std::size_t indice,
                      std::vector<testo::DocumentRect> riquadri) {
    if (indice >= entita.size()) return;
    const auto& vecchia = entita[indice];
    auto nuova = testo::nuova_entita(vecchia.kind, vecchia.page, std::move(riquadri), vecchia.text,
                                     vecchia.normalized_value, vecchia.rule_code, vecchia.reason,
                                     vecchia.confidence, vecchia.visible);
    // nuova_entita is not given this flag, so it is carried over by hand, before the slot that
    // vecchia refers to is overwritten.
    nuova.needs_confirmation = vecchia.needs_confirmation;
    entita[indice] = std::move(nuova);
}

namespace {

bool indirizzo_della_pagina(const testo::Entita& e, std::uint32_t pagina) {
    return e.kind.valore == testo::Tipo::indirizzo && e.page == pagina;
}

// How the new boxes meet the boxes of one address entity: each must lie in one of them.
Coincidenza coincidenza_con(const testo::Entita& e, std::size_t indice,
                            std::span<const testo::DocumentRect> riquadri) {
    const auto& propri = e.rects;
    std::vector<testo::DocumentRect> uniti;
    bool allargata = false;
    for (const auto& nuovo : riquadri) {
        const double cy = (nuovo.y0 + nuovo.y1) * 0.5;
        std::size_t k = 0;
        while (k < propri.size() && !dentro(nuovo, propri[k], cy)) ++k;
        // One box outside all of the entity's boxes rejects the whole finding, even if earlier
        // boxes matched.
        if (k == propri.size()) return {};
        if (contenuto(nuovo, propri[k])) continue;
        // Copied only when the first box sticks out, so a covered finding costs no copy. Later
        // boxes grow the same copy but are still tested against the entity's original boxes.
        if (!allargata) uniti.assign(propri.begin(), propri.end());
        allargata = true;
        uniti[k] = testo::unione(uniti[k], nuovo);
    }
    if (!allargata) return {Coincidenza::Esito::coperta, indice, {}};
    return {Coincidenza::Esito::allargata, indice, std::move(uniti)};
}

}  // namespace

Coincidenza riquadri_coincidenti(std::span<const testo::Entita> entita, std::uint32_t pagina,
                                 std::span<const testo::DocumentRect> riquadri) {
    // Without boxes there is no place to compare, so the first address entity of the page counts
    // as covering.
    if (riquadri.empty()) {
        for (std::size_t i = 0; i < entita.size(); ++i) {
            if (indirizzo_della_pagina(entita[i], pagina))
                return {Coincidenza::Esito::coperta, i, {}};
        }
        return {};
    }
    Coincidenza candidata;
    for (std::size_t i = 0; i < entita.size(); ++i) {
        if (!indirizzo_della_pagina(entita[i], pagina)) continue;
        auto coincidenza = coincidenza_con(entita[i], i, riquadri);
        if (coincidenza.esito == Coincidenza::Esito::coperta) return coincidenza;
        // A widening match is only remembered, since a later entity may still cover everything: if
        // entity 2 would be widened and entity 5 covers, the answer is 5.
        if (coincidenza.esito == Coincidenza::Esito::allargata &&
            candidata.esito == Coincidenza::Esito::nessuna)
            candidata = std::move(coincidenza);
    }
    return candidata;
}

IndirizziEmessi::IndirizziEmessi(std::vector<testo::Entita>& entita) : entita_(entita) {
    aggiorna();
}

void IndirizziEmessi::indicizza(std::size_t indice) {
    const auto& e = entita_[indice];
    if (e.kind.valore != testo::Tipo::indirizzo) return;
    // try_emplace keeps the lowest index of each page, because entities are indexed in list order;
    // coincidenti relies on this for findings without boxes.
    prima_per_pagina_.try_emplace(e.page, indice);
    for (const auto& r : e.rects) riquadri_.aggiungi(r, static_cast<std::uint32_t>(indice));
}

// indicizzate_ counts the entities already read, so each is indexed once and entries appended
// directly to the list are caught up.
void IndirizziEmessi::aggiorna() {
    for (; indicizzate_ < entita_.size(); ++indicizzate_) indicizza(indicizzate_);
}

Coincidenza IndirizziEmessi::coincidenti(std::uint32_t pagina,
                                         std::span<const testo::DocumentRect> riquadri) {
    aggiorna();
    if (riquadri.empty()) {
        const auto prima = prima_per_pagina_.find(pagina);
        if (prima == prima_per_pagina_.end()) return {};
        return {Coincidenza::Esito::coperta, prima->second, {}};
    }
    // The first new box lies in a box of any entity that holds them all: only the entities with
    // a box reaching it are looked at, in list order.
    const auto& primo = riquadri.front();
    const double cy = (primo.y0 + primo.y1) * 0.5;
    // A tiny pad that grows with the coordinates, so rounding cannot lose a box lying exactly on
    // the edge. Extra hits do no harm, as coincidenza_con tests them exactly.
    const double p = (std::abs(primo.x0) + std::abs(primo.x1) + std::abs(cy)) * 1e-9 + 1e-9;
    // A box that passes dentro starts no later than primo.x0 + 0.5 and ends no earlier than
    // primo.x1 - 0.5, so it must meet the span between the two. For 100 to 200 that is 100.5 to
    // 199.5; for a narrow 100 to 100.4 the ends swap, giving 99.9 to 100.5, hence min and max.
    const double x0 = std::min(primo.x0 + margine, primo.x1 - margine);
    const double x1 = std::max(primo.x0 + margine, primo.x1 - margine);
    std::vector<std::uint32_t> trovate;
    riquadri_.incontrati({x0 - p, cy - p, x1 + p, cy + p}, trovate);
    // An entity can be hit through several boxes, old ones included. Sorting and dropping repeats
    // restores list order, on which the choice of the first match depends.
    std::sort(trovate.begin(), trovate.end());
    trovate.erase(std::unique(trovate.begin(), trovate.end()), trovate.end());
    Coincidenza candidata;
    for (const auto i : trovate) {
        // The index holds boxes of every page in the list, so the page is checked here.
        if (!indirizzo_della_pagina(entita_[i], pagina)) continue;
        auto coincidenza = coincidenza_con(entita_[i], i, riquadri);
        if (coincidenza.esito == Coincidenza::Esito::coperta) return coincidenza;
        if (coincidenza.esito == Coincidenza::Esito::allargata &&
            candidata.esito == Coincidenza::Esito::nessuna)
            candidata = std::move(coincidenza);
    }
    return candidata;
}

void IndirizziEmessi::aggiungi(testo::Entita entita) {
    aggiorna();
    entita_.push_back(std::move(entita));
    aggiorna();
}

void IndirizziEmessi::unisci(std::size_t indice, std::vector<testo::DocumentRect> riquadri) {
    aggiorna();
    unisci_in_entita(entita_, indice, std::move(riquadri));
    // The old boxes stay in the index: a question finds this entity by either, and the test
    // reads its boxes as they are now.
    if (indice < entita_.size()) {
        // Unchanged boxes are entered again too; coincidenti removes the repeated hits.
        for (const auto& r : entita_[indice].rects)
            riquadri_.aggiungi(r, static_cast<std::uint32_t>(indice));
    }
}

std::size_t parti_fuori_intervallo(Token token, Parole parole, std::size_t inizio,
                                   std::size_t fine) {
    // A reversed range, or one past the last token, counts as nothing left out.
    if (fine > token.size() || fine < inizio) return 0;
    std::size_t fuori = 0;
    for (std::size_t k = inizio; k < fine;) {
        const std::size_t parola = token[k].indice_parola;
        std::size_t presi = 0;
        // Takes the run of tokens from one word. It moves k on at least once, so the outer loop
        // ends even when the word is skipped below.
        while (k < fine && token[k].indice_parola == parola) {
            ++presi;
            ++k;
        }
        if (parola >= parole.size()) continue;
        const std::size_t parti = testo::conta_token(parole[parola]->testo);
        const std::size_t pezzi = parole[parola]->riquadri_pezzi.size();
        // A word of three tokens with a single box, of which the range takes one, adds 2; with
        // three boxes it adds nothing. The second condition keeps the unsigned subtraction from
        // wrapping.
        if (pezzi != parti && parti >= presi) fuori += parti - presi;
    }
    return fuori;
}

}  // namespace velocarta::indirizzi
