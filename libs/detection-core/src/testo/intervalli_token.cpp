/*
 * Maps a range of a line's tokens back to page boxes, using the word index and piece index each
 * token carries. Both range functions use piece boxes only when a word has exactly as many as
 * conta_token counts in its text, since otherwise a piece index could point at the wrong box; the
 * word's own box then stands in. One answers per word touched, the other per token.
 */
#include "testo/intervalli_token.hpp"

#include <algorithm>

namespace velocarta::testo {

DocumentRect riquadro_parola_intera(const ParolaPagina& parola) {
    DocumentRect riquadro = parola.riquadro;
    if (parola.riquadri_pezzi.empty()) return riquadro;
    // With a word height of 10 the threshold is 2: pieces reaching 1.5 past a side leave it alone,
    // pieces reaching 3 past it move it.
    const double soglia = 0.2 * altezza(parola.riquadro);
    double sinistra = parola.riquadri_pezzi.front().x0;
    double destra = parola.riquadri_pezzi.front().x1;
    for (const auto& pezzo : parola.riquadri_pezzi) {
        sinistra = std::min(sinistra, pezzo.x0);
        destra = std::max(destra, pezzo.x1);
    }
    // Each side is judged on its own, and the top and bottom edges stay the word's.
    if (riquadro.x0 - sinistra > soglia) riquadro.x0 = sinistra;
    if (destra - riquadro.x1 > soglia) riquadro.x1 = destra;
    return riquadro;
}

DocumentRect riquadro_parte(const ParolaPagina& parola, std::size_t lo, std::size_t hi) {
    const auto& pezzi = parola.riquadri_pezzi;
    // The second test also covers a word without pieces, as no hi is below a size of 0.
    if (lo > hi || hi >= pezzi.size()) return parola.riquadro;
    DocumentRect riquadro = pezzi[lo];
    for (std::size_t k = lo + 1; k <= hi; ++k) riquadro = unione(riquadro, pezzi[k]);
    return riquadro;
}

std::optional<TestoRiquadri> testo_riquadri_intervallo(std::span<const ParolaPagina* const> parole,
                                                       std::span<const TokenParola> token,
                                                       std::size_t primo, std::size_t fine) {
    // These bounds must hold before subspan, which does not check them itself.
    if (fine > token.size() || fine <= primo) return std::nullopt;
    const auto intervallo = token.subspan(primo, fine - primo);
    TestoRiquadri risultato;
    for (const auto& t : intervallo) {
        if (!risultato.testo.empty()) risultato.testo.push_back(' ');
        risultato.testo.append(t.testo);
    }
    // The words touched, consecutive repeats dropped.
    std::vector<std::size_t> toccate;
    for (const auto& t : intervallo) {
        if (toccate.empty() || toccate.back() != t.indice_parola)
            toccate.push_back(t.indice_parola);
    }
    for (const std::size_t w : toccate) {
        if (w >= parole.size()) return std::nullopt;
        // The first and last piece of this word within the range; lo is always set, because w was
        // taken from these same tokens.
        std::optional<std::size_t> lo;
        std::size_t hi = 0;
        for (const auto& t : intervallo) {
            if (t.indice_parola != w) continue;
            if (!lo) lo = t.indice_pezzo;
            hi = t.indice_pezzo;
        }
        const ParolaPagina& parola = *parole[w];
        DocumentRect riquadro = parola.riquadro;
        // Without piece boxes the word's box stands, and its tokens need no counting.
        if (!parola.riquadri_pezzi.empty()) {
            const std::size_t n = conta_token(parola.testo);
            const bool pezzi_completi = parola.riquadri_pezzi.size() == n;
            // For a word of three tokens, pieces 0 to 2 are the whole word and take the widened
            // box, while 1 to 2 take the union of those two pieces.
            if (*lo == 0 && hi + 1 == n) {
                if (pezzi_completi) riquadro = riquadro_parola_intera(parola);
            } else if (pezzi_completi && hi < n && *lo <= hi) {
                riquadro = riquadro_parte(parola, *lo, hi);
            }
        }
        risultato.riquadri.push_back(riquadro);
        risultato.visibile = risultato.visibile || parola.visibile;
    }
    return risultato;
}

std::vector<RiquadroToken> token_intervallo(std::span<const ParolaPagina* const> parole,
                                            std::span<const TokenParola> token, std::size_t primo,
                                            std::size_t fine) {
    // An empty range passes and gives an empty list; a reversed one must stop here, or the
    // unsigned subtraction below would wrap.
    if (fine < primo || fine > token.size()) return {};
    std::vector<RiquadroToken> risultato;
    risultato.reserve(fine - primo);
    // Counting a word's tokens reads its whole text: once for a run of tokens of one word, and
    // not at all for a word without piece boxes.
    std::size_t parola_contata = parole.size();
    bool pezzi_completi = false;
    for (std::size_t i = primo; i < fine; ++i) {
        const std::size_t w = token[i].indice_parola;
        // One bad word index discards the boxes gathered so far, so a caller never gets a partial
        // list.
        if (w >= parole.size()) return {};
        const ParolaPagina& parola = *parole[w];
        // The starting value parole.size() equals no index that passed the check above, so the
        // first token always triggers the count.
        if (w != parola_contata) {
            parola_contata = w;
            pezzi_completi = !parola.riquadri_pezzi.empty() &&
                             parola.riquadri_pezzi.size() == conta_token(parola.testo);
        }
        const std::size_t pezzo = token[i].indice_pezzo;
        const bool ha_pezzo = pezzi_completi && pezzo < parola.riquadri_pezzi.size();
        risultato.push_back(
            {ha_pezzo ? parola.riquadri_pezzi[pezzo] : parola.riquadro, parola.verticale});
    }
    return risultato;
}

bool insieme_contiene(InsiemeIndici& insieme, std::size_t indice) {
    // insert reports whether it added the index, so one lookup both tests and records it.
    return !insieme.insert(indice).second;
}

}  // namespace velocarta::testo
