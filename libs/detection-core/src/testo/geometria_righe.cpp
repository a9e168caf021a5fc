#include "testo/geometria_righe.hpp"

#include <algorithm>
#include <cmath>

#include "testo/unicode.hpp"

namespace velocarta::testo {

namespace {

struct Misure {
    double centro = 0.0;           // the line's centro_y: mean of the words' centres
    double sinistra = INFINITY;    // smallest x0
    double altezza_massima = 0.0;  // tallest word
};

Misure misure(const RigaTesto& riga) {
    Misure m;
    m.centro = riga.centro_y;
    for (const auto* parola : riga.parole) {
        m.sinistra = std::min(m.sinistra, parola->riquadro.x0);
        m.altezza_massima = std::max(m.altezza_massima, altezza(parola->riquadro));
    }
    return m;
}

bool ha_alfanumerico(const RigaTesto& riga) {
    return std::ranges::any_of(riga.parole, [](const ParolaPagina* parola) {
        const std::string_view t = parola->testo;
        for (std::size_t pos = 0; pos < t.size();) {
            const char32_t c = prossimo_carattere(t, pos);
            if (e_alfabetico(c) || e_numerico(c)) return true;
        }
        return false;
    });
}

}  // namespace

std::uint32_t pagina_riga(const RigaTesto& riga) {
    return riga.parole.empty() ? 0 : riga.parole.front()->pagina;
}

DocumentRect riquadro_riga(const RigaTesto& riga) {
    if (riga.parole.empty()) return {};
    DocumentRect riquadro = riga.parole.front()->riquadro;
    for (const auto* parola : riga.parole) riquadro = unione(riquadro, parola->riquadro);
    return riquadro;
}

bool parole_staccate(std::span<const ParolaPagina* const> parole, const TokenParola& a,
                     const TokenParola& b, double altezze) {
    if (a.indice_parola == b.indice_parola) return false;
    if (a.indice_parola >= parole.size() || b.indice_parola >= parole.size()) return false;
    const auto& sinistra = parole[a.indice_parola]->riquadro;
    const auto& destra = parole[b.indice_parola]->riquadro;
    const double h = std::max(altezza(sinistra), altezza(destra));
    return destra.x0 - sinistra.x1 > altezze * h;
}

std::optional<std::size_t> colonna_tabella(std::span<const RigaTesto> righe, std::size_t indice,
                                           Direzione direzione) {
    if (indice >= righe.size()) return std::nullopt;
    const Misure corrente = misure(righe[indice]);
    const std::uint32_t pagina_corrente = pagina_riga(righe[indice]);
    std::optional<std::size_t> migliore;
    double distanza_migliore = 0.0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        if (k == indice || pagina_riga(righe[k]) != pagina_corrente) continue;
        const Misure altra = misure(righe[k]);
        const double l = std::max(corrente.altezza_massima, altra.altezza_massima);
        const double d = direzione == Direzione::sopra ? corrente.centro - altra.centro
                                                       : altra.centro - corrente.centro;
        if (!(d > 0.4 * l && d <= 2.5 * l &&
              std::abs(altra.sinistra - corrente.sinistra) <= 3.0 * l))
            continue;
        // Strictly nearer only: on equal distances the lower index stays.
        if (!migliore || d < distanza_migliore) {
            migliore = k;
            distanza_migliore = d;
        }
    }
    return migliore;
}

bool stessa_altezza(const ContestoRiga& contesto, std::size_t indice_candidata,
                    const RigaTesto& candidata) {
    if (indice_candidata == contesto.indice || candidata.parole.empty()) return false;
    if (pagina_riga(candidata) != pagina_riga(*contesto.riga)) return false;
    // The position first: it rules out nearly every line of a page, the text test reads all of
    // the line.
    const ParolaPagina& prima = *candidata.parole.front();
    if (!(prima.riquadro.x0 >= contesto.destra)) return false;
    const DocumentRect& ultima = contesto.ultima->riquadro;
    if (!(std::abs(centro_y(prima.riquadro) - centro_y(ultima)) <=
          0.5 * std::max(altezza(prima.riquadro), altezza(ultima))))
        return false;
    return ha_alfanumerico(candidata);
}

std::optional<std::size_t> righe_stessa_altezza(std::span<const RigaTesto> righe,
                                                std::size_t indice) {
    if (indice >= righe.size() || righe[indice].parole.empty()) return std::nullopt;
    const RigaTesto& riga = righe[indice];
    ContestoRiga contesto{indice, &riga, riga.parole.back(), -INFINITY};
    for (const auto* parola : riga.parole)
        contesto.destra = std::max(contesto.destra, parola->riquadro.x1);
    std::optional<std::size_t> migliore;
    double sinistra_migliore = 0.0;
    for (std::size_t j = 0; j < righe.size(); ++j) {
        if (!stessa_altezza(contesto, j, righe[j])) continue;
        const double sinistra = righe[j].parole.front()->riquadro.x0;
        if (!migliore || sinistra < sinistra_migliore) {
            migliore = j;
            sinistra_migliore = sinistra;
        }
    }
    return migliore;
}

}  // namespace velocarta::testo
