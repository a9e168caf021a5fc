#include "nomi/nomi_testo.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi {

namespace {

using testo::DocumentRect;
using testo::ParolaPagina;

// Gap (negative when the boxes overlap) and vertical overlap of two neighbouring words.
double distanza(const ParolaPagina& a, const ParolaPagina& b) {
    return b.riquadro.x0 - a.riquadro.x1;
}
double sovrapposizione_y(const ParolaPagina& a, const ParolaPagina& b) {
    return std::min(a.riquadro.y1, b.riquadro.y1) - std::max(a.riquadro.y0, b.riquadro.y0);
}

bool stessa_origine(const ParolaPagina& a, const ParolaPagina& b) {
    return !a.nome_campo && !b.nome_campo && a.pagina == b.pagina && a.visibile == b.visibile;
}

// The gap and overlap tests measure writing that runs across the page. On text that runs down
// it (a page turned a quarter) the word beside one is the next line, as long as the whole line,
// and those tests would glue the two lines into one word.
bool orizzontali(const ParolaPagina& a, const ParolaPagina& b) {
    return !a.verticale && !b.verticale;
}

// Byte ranges of the tokens of a text.
struct Intervallo {
    std::size_t inizio;
    std::size_t fine;
};
std::vector<Intervallo> intervalli_token(std::string_view t) {
    std::vector<Intervallo> token;
    for (const auto pezzo : testo::dividi_parole(t)) {
        const auto inizio = static_cast<std::size_t>(pezzo.data() - t.data());
        token.push_back({inizio, inizio + pezzo.size()});
    }
    return token;
}

// A rebuilt word keeps page and visibility; it is no form field and no OCR join any more.
ParolaPagina ricostruita(std::string t, const DocumentRect& riquadro, const ParolaPagina& origine) {
    ParolaPagina parola;
    parola.testo = std::move(t);
    parola.riquadro = riquadro;
    parola.pagina = origine.pagina;
    parola.visibile = origine.visibile;
    return parola;
}

// A without its lone final capital; the blank before it stays, and the token before it takes
// over the letter's area so that the removed letter is still covered.
ParolaPagina senza_iniziale_doppia(const ParolaPagina& a) {
    const auto token = intervalli_token(a.testo);
    const std::string_view t = a.testo;
    const std::size_t ultimo_spazio = token.back().inizio;  // the blank ends right before it
    std::vector<DocumentRect> riquadri;
    const std::size_t n = a.riquadri_pezzi.size();
    if (n >= 2 && n == token.size()) {
        riquadri.assign(a.riquadri_pezzi.begin(), a.riquadri_pezzi.end() - 1);
        riquadri.back() = testo::unione(riquadri.back(), a.riquadri_pezzi[n - 1]);
    }
    return testo::nuova_parola(ricostruita(std::string(t.substr(0, ultimo_spazio)), a.riquadro, a),
                               std::move(riquadri));
}

bool carattere_di_giunzione(char32_t c) {
    return c == U'-' || testo::e_alfabetico(c);
}
bool e_apostrofo(std::string_view t) {
    return t == "'" || t == "\u2019";
}

enum class Giunzione { semplice, punteggiatura, apostrofo };

std::optional<Giunzione> tipo_giunzione(std::string_view ta, std::string_view tb, char32_t c,
                                        char32_t v) {
    const std::string_view b_senza_coda = testo::senza_spazi_finali(tb);
    if (carattere_di_giunzione(c) && carattere_di_giunzione(v) && !(c == U'-' && v == U'-')) {
        return Giunzione::semplice;
    }
    if (carattere_di_giunzione(c) && (b_senza_coda == "," || b_senza_coda == "." ||
                                      b_senza_coda == ":" || b_senza_coda == ";")) {
        return Giunzione::punteggiatura;
    }
    if (carattere_di_giunzione(c) && e_apostrofo(b_senza_coda)) return Giunzione::apostrofo;
    if (e_apostrofo(ta) && carattere_di_giunzione(v)) return Giunzione::apostrofo;
    return std::nullopt;
}

bool tra(double g, double massimo) {
    return g >= -0.5 && g <= massimo;
}

// Pieces that almost touch join; a lower-case piece before a capitalised one, or two pieces of
// four or more characters, must touch more closely, which keeps adjacent words apart.
bool distanza_accettata(const ParolaPagina& a, const ParolaPagina& b, char32_t c, char32_t v,
                        double alto) {
    const double g = distanza(a, b);
    const bool stretta = (testo::e_minuscola(c) && testo::e_maiuscola(v)) ||
                         (testo::conta_caratteri(testo::senza_spazi(a.testo)) >= 4 &&
                          testo::conta_caratteri(testo::senza_spazi(b.testo)) >= 4);
    if (stretta) return tra(g, 0.15 * alto);
    // Piece boxes can be tighter than the word box: measure between them too.
    double sinistra_b = b.riquadro.x0;
    if (!b.riquadri_pezzi.empty()) sinistra_b = std::min(sinistra_b, b.riquadri_pezzi.front().x0);
    double destra_a = a.riquadro.x1;
    if (!a.riquadri_pezzi.empty()) destra_a = std::max(destra_a, a.riquadri_pezzi.back().x1);
    return tra(sinistra_b - destra_a, 0.3 * alto) || tra(g, 0.3 * alto);
}

// The pieces of one run joined into one word.
ParolaPagina unisci_serie(std::span<const ParolaPagina> serie) {
    std::string t;
    DocumentRect riquadro = serie.front().riquadro;
    std::vector<DocumentRect> riquadri;
    for (std::size_t i = 0; i < serie.size(); ++i) {
        const auto& pezzo = serie[i];
        t += pezzo.testo;
        riquadro = testo::unione(riquadro, pezzo.riquadro);
        const std::size_t n = testo::conta_token(pezzo.testo);
        // Each token's own piece box, or the piece's box when it has not one per token.
        const bool con_pezzi = pezzo.riquadri_pezzi.size() == n;
        for (std::size_t k = 0; k < n; ++k) {
            const DocumentRect& proprio = con_pezzi ? pezzo.riquadri_pezzi[k] : pezzo.riquadro;
            // No joint has white space on either side: the token in progress goes on across it.
            if (k == 0 && i > 0 && !riquadri.empty()) {
                riquadri.back() = testo::unione(riquadri.back(), proprio);
            } else {
                riquadri.push_back(proprio);
            }
        }
    }
    return testo::nuova_parola(ricostruita(std::move(t), riquadro, serie.front()),
                               std::move(riquadri));
}

std::optional<std::vector<ParolaPagina>> togli_iniziali_doppie(
    std::span<const ParolaPagina> parole) {
    std::vector<bool> da_ricostruire(parole.size(), false);
    bool trovata = false;
    for (std::size_t i = 0; i + 1 < parole.size(); ++i) {
        da_ricostruire[i] = pezzi_contigui(parole[i], parole[i + 1]);
        trovata = trovata || da_ricostruire[i];
    }
    if (!trovata) return std::nullopt;
    std::vector<ParolaPagina> risultato;
    risultato.reserve(parole.size());
    for (std::size_t i = 0; i < parole.size(); ++i) {
        risultato.push_back(da_ricostruire[i] ? senza_iniziale_doppia(parole[i])
                                              : testo::clona_parola_pagina(parole[i]));
    }
    return risultato;
}

std::optional<std::vector<ParolaPagina>> unisci_serie_di_pezzi(
    std::span<const ParolaPagina> parole) {
    std::vector<bool> prosegue(parole.size(), false);  // word i continues word i - 1
    bool trovata = false;
    for (std::size_t i = 1; i < parole.size(); ++i) {
        prosegue[i] = prosegue_parola(parole[i - 1], parole[i]);
        trovata = trovata || prosegue[i];
    }
    if (!trovata) return std::nullopt;
    std::vector<ParolaPagina> risultato;
    for (std::size_t inizio = 0; inizio < parole.size();) {
        std::size_t fine = inizio + 1;
        while (fine < parole.size() && prosegue[fine]) ++fine;
        risultato.push_back(fine - inizio == 1
                                ? testo::clona_parola_pagina(parole[inizio])
                                : unisci_serie(parole.subspan(inizio, fine - inizio)));
        inizio = fine;
    }
    return risultato;
}

}  // namespace

bool pezzi_contigui(const ParolaPagina& a, const ParolaPagina& b) {
    if (!stessa_origine(a, b) || !orizzontali(a, b)) return false;
    if (testo::finisce_con_spazio(a.testo) || b.testo.empty() || !testo::inizia_con_spazio(b.testo))
        return false;
    const auto token_a = intervalli_token(a.testo);
    if (token_a.size() < 2) return false;
    const std::string_view lettera = std::string_view(a.testo).substr(
        token_a.back().inizio, token_a.back().fine - token_a.back().inizio);
    if (testo::conta_caratteri(lettera) != 1 ||
        !testo::e_maiuscola(*testo::primo_carattere(lettera))) {
        return false;
    }
    const auto token_b = intervalli_token(b.testo);
    if (token_b.empty()) return false;
    const std::string_view parola_b = std::string_view(b.testo).substr(
        token_b.front().inizio, token_b.front().fine - token_b.front().inizio);
    if (!parola_b.starts_with(lettera) || testo::conta_lettere(parola_b) < 3) return false;
    const double alto_min = std::min(testo::altezza(a.riquadro), testo::altezza(b.riquadro));
    const double alto_max = std::max(testo::altezza(a.riquadro), testo::altezza(b.riquadro));
    if (!(alto_max > 0.0)) return false;
    const double g = distanza(a, b);
    if (!(g >= -2.0 && g <= 0.2)) return false;
    return sovrapposizione_y(a, b) >= 0.5 * alto_min;
}

bool prosegue_parola(const ParolaPagina& a, const ParolaPagina& b) {
    if (!stessa_origine(a, b) || !orizzontali(a, b)) return false;
    if (a.testo.empty() || b.testo.empty()) return false;
    const char32_t c = *testo::ultimo_carattere(a.testo);
    const char32_t v = *testo::primo_carattere(b.testo);
    if (testo::e_spazio_bianco(c) || testo::e_spazio_bianco(v)) return false;
    const auto giunzione = tipo_giunzione(a.testo, b.testo, c, v);
    if (!giunzione) return false;
    const double alto_max = std::max(testo::altezza(a.riquadro), testo::altezza(b.riquadro));
    if (!distanza_accettata(a, b, c, v, alto_max)) return false;
    if (!(alto_max > 0.0)) return false;
    const double alto_min = std::min(testo::altezza(a.riquadro), testo::altezza(b.riquadro));
    // A comma or an apostrophe has a small box that sits low or high: less overlap is enough.
    const double quota = *giunzione == Giunzione::semplice ? 0.5 : 0.3;
    return sovrapposizione_y(a, b) >= quota * alto_min;
}

ParoleRiparate unisci_pezzi(const std::vector<ParolaPagina>& parole) {
    if (parole.size() < 2) return ParoleRiparate::stesse(parole);
    auto senza_iniziali = togli_iniziali_doppie(parole);
    const std::span<const ParolaPagina> dopo_passo_uno =
        senza_iniziali ? std::span<const ParolaPagina>(*senza_iniziali)
                       : std::span<const ParolaPagina>(parole);
    auto unite = unisci_serie_di_pezzi(dopo_passo_uno);
    if (unite) return ParoleRiparate::nuove(std::move(*unite));
    if (senza_iniziali) return ParoleRiparate::nuove(std::move(*senza_iniziali));
    return ParoleRiparate::stesse(parole);
}

}  // namespace velocarta::nomi
