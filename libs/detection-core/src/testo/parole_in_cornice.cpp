/*
 * Lets a left-to-right pass work on turned text. parole_per_verso splits the words by way of
 * running and carries the turned groups into a frame; in_ogni_verso runs the pass on each group
 * and brings the found boxes back through that group's own frame.
 */
#include "testo/parole_in_cornice.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace velocarta::testo {

namespace {

// Fixes the order of the groups and so of the findings; words of a way not listed here would be in
// no group.
constexpr std::array<Verso, 4> VERSI = {Verso::a_destra, Verso::in_giu, Verso::a_sinistra,
                                        Verso::in_su};

}  // namespace

CorniceLettura cornice_delle_parole(std::span<const ParolaPagina> parole, Verso verso) {
    CorniceLettura cornice{verso, 0.0, 0.0};
    const auto estendi = [&](const DocumentRect& r) {
        // Both edges are tried, so a box with swapped corners still counts: x0 = 350, x1 = 200
        // widens the frame to 350. Infinite and NaN edges are left out.
        for (const double x : {r.x0, r.x1}) {
            if (std::isfinite(x)) cornice.larghezza = std::max(cornice.larghezza, x);
        }
        for (const double y : {r.y0, r.y1}) {
            if (std::isfinite(y)) cornice.altezza = std::max(cornice.altezza, y);
        }
    };
    for (const auto& parola : parole) {
        estendi(parola.riquadro);
        for (const auto& pezzo : parola.riquadri_pezzi) estendi(pezzo);
    }
    return cornice;
}

ParolaPagina nella_cornice(const ParolaPagina& parola, const CorniceLettura& cornice) {
    ParolaPagina girata = clona_parola_pagina(parola);
    girata.riquadro = cornice.dentro(parola.riquadro);
    for (auto& pezzo : girata.riquadri_pezzi) pezzo = cornice.dentro(pezzo);
    // Both marks must go with the turn: costruisci_righe on a copy that kept its old verso would
    // handle it as turned text again.
    girata.verticale = false;
    girata.verso = Verso::a_destra;
    return girata;
}

std::vector<ParoleInCornice> parole_per_verso(std::span<const ParolaPagina> parole) {
    std::vector<ParoleInCornice> gruppi;
    for (const auto verso : VERSI) {
        if (std::ranges::none_of(parole, [&](const ParolaPagina& p) { return p.verso == verso; }))
            continue;
        ParoleInCornice gruppo{cornice_delle_parole(parole, verso), {}};
        for (const auto& parola : parole) {
            if (parola.verso != verso) continue;
            gruppo.parole.push_back(verso == Verso::a_destra
                                        ? clona_parola_pagina(parola)
                                        : nella_cornice(parola, gruppo.cornice));
        }
        gruppi.push_back(std::move(gruppo));
    }
    return gruppi;
}

std::vector<Entita> in_ogni_verso(const std::vector<ParolaPagina>& parole,
                                  const PassoPagina& passo) {
    // Also true for an empty page, so the pass is still called once, with no words.
    if (std::ranges::all_of(parole,
                            [](const ParolaPagina& p) { return p.verso == Verso::a_destra; }))
        return passo(parole);
    std::vector<Entita> trovate;
    for (const auto& gruppo : parole_per_verso(parole)) {
        auto nel_gruppo = passo(gruppo.parole);
        for (auto& entita : nel_gruppo) {
            // The upright group goes through here too, though its words were never turned, so this
            // relies on fuori leaving boxes of an a_destra frame unchanged.
            for (auto& r : entita.rects) r = gruppo.cornice.fuori(r);
            trovate.push_back(std::move(entita));
        }
    }
    return trovate;
}

}  // namespace velocarta::testo
