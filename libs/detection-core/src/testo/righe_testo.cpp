#include "testo/righe_testo.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>

#include "testo/normalizza.hpp"
#include "testo/parole_in_cornice.hpp"
#include "testo/spazi.hpp"

namespace velocarta::testo {

namespace {

using Gruppo = std::vector<const ParolaPagina*>;

// Values that do not compare (NaN) count as equal, so a damaged box keeps its place instead of
// breaking the sort.
bool minore(double a, double b) {
    return (a <=> b) == std::partial_ordering::less;
}
bool diverso(double a, double b) {
    const auto ordine = a <=> b;
    return ordine == std::partial_ordering::less || ordine == std::partial_ordering::greater;
}

double sovrapposizione_x(const DocumentRect& a, const DocumentRect& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
}

bool solo_trattini_bassi(std::string_view testo) {
    return !testo.empty() && testo.find_first_not_of('_') == std::string_view::npos;
}

void ordina_per_x0(Gruppo& gruppo) {
    std::ranges::stable_sort(gruppo, [](const ParolaPagina* a, const ParolaPagina* b) {
        return minore(a->riquadro.x0, b->riquadro.x0);
    });
}

// Text typed onto a fill-in line of underscores comes before the line in reading order.
void regola_trattini_bassi(Gruppo& gruppo) {
    for (std::size_t i = 0; i + 1 < gruppo.size();) {
        const auto& linea = gruppo[i]->riquadro;
        const auto& scritto = gruppo[i + 1]->riquadro;
        const double sovrapposte = sovrapposizione_x(linea, scritto);
        if (solo_trattini_bassi(senza_spazi(gruppo[i]->testo)) &&
            !solo_trattini_bassi(senza_spazi(gruppo[i + 1]->testo)) &&
            sovrapposte > 0.5 * std::min(larghezza(linea), larghezza(scritto)) &&
            sovrapposte > 0.3 * std::max(altezza(linea), altezza(scritto))) {
            std::swap(gruppo[i], gruppo[i + 1]);
            i += 2;
        } else {
            i += 1;
        }
    }
}

struct Fascia {
    Gruppo parole;
    double ultimo_centro = 0.0;
    double ultima_altezza = 0.0;
    double altezza_massima = 0.0;
};

// Words sorted by centre form bands: a word joins the last band when its centre lies within half
// the larger of its height and that of the band's last word.
std::vector<Fascia> fasce(const Gruppo& ordinate) {
    std::vector<Fascia> risultato;
    for (const auto* parola : ordinate) {
        const double centro = centro_y(parola->riquadro);
        const double alto = altezza(parola->riquadro);
        if (!risultato.empty()) {
            auto& ultima = risultato.back();
            if (std::abs(centro - ultima.ultimo_centro) <=
                0.5 * std::max(alto, ultima.ultima_altezza)) {
                ultima.parole.push_back(parola);
                ultima.ultimo_centro = centro;
                ultima.ultima_altezza = alto;
                ultima.altezza_massima = std::max(ultima.altezza_massima, alto);
                continue;
            }
        }
        risultato.push_back({{parola}, centro, alto, alto});
    }
    return risultato;
}

// A wide horizontal gap (more than twice the band's tallest word) separates columns or cells.
std::vector<Gruppo> taglia_colonne(const Gruppo& fascia, double altezza_massima) {
    std::vector<Gruppo> gruppi;
    double destra = 0.0;
    for (const auto* parola : fascia) {
        if (gruppi.empty() || parola->riquadro.x0 - destra > 2.0 * altezza_massima) {
            gruppi.push_back({parola});
            destra = parola->riquadro.x1;
        } else {
            gruppi.back().push_back(parola);
            destra = std::max(destra, parola->riquadro.x1);
        }
    }
    return gruppi;
}

// Two words of a cell that overlap over more than half the narrower one and sit more than half
// the lower one apart are stacked, not side by side.
bool ha_parole_impilate(const Gruppo& gruppo) {
    for (std::size_t i = 0; i < gruppo.size(); ++i) {
        for (std::size_t j = i + 1; j < gruppo.size(); ++j) {
            const auto& a = gruppo[i]->riquadro;
            const auto& b = gruppo[j]->riquadro;
            if (sovrapposizione_x(a, b) > 0.5 * std::min(larghezza(a), larghezza(b)) &&
                std::abs(centro_y(a) - centro_y(b)) > 0.5 * std::min(altezza(a), altezza(b))) {
                return true;
            }
        }
    }
    return false;
}

void ordina_per_centro(Gruppo& gruppo) {
    std::ranges::stable_sort(gruppo, [](const ParolaPagina* a, const ParolaPagina* b) {
        return minore(centro_y(a->riquadro), centro_y(b->riquadro));
    });
}

double x0_minimo(const RigaTesto& riga) {
    double x0 = INFINITY;
    for (const auto* parola : riga.parole) x0 = std::min(x0, parola->riquadro.x0);
    return x0;
}

}  // namespace

RigaTesto nuova_riga(std::vector<const ParolaPagina*> parole) {
    RigaTesto riga;
    double somma_centri = 0.0;
    riga.pezzi_per_parola.reserve(parole.size());
    for (std::size_t i = 0; i < parole.size(); ++i) {
        const auto* parola = parole[i];
        somma_centri += centro_y(parola->riquadro);
        riga.pezzi_per_parola.push_back(conta_token(parola->testo));
        // One blank before every word but the first, also around a word that trims to nothing,
        // so that a detector walking the words (trimmed text, then one blank) stays in step.
        if (i > 0) riga.testo.push_back(' ');
        riga.testo.append(senza_spazi(parola->testo));
    }
    riga.centro_y = parole.empty() ? 0.0 : somma_centri / static_cast<double>(parole.size());
    riga.parole = std::move(parole);
    return riga;
}

namespace {

// The words of one way of running, as groups in line order: bands of words at the same height,
// cut at wide gaps, stacked words told apart, text on a fill-in line before it.
std::vector<Gruppo> gruppi_di_riga(Gruppo tenute) {
    std::ranges::stable_sort(tenute, [](const ParolaPagina* a, const ParolaPagina* b) {
        const double ca = centro_y(a->riquadro);
        const double cb = centro_y(b->riquadro);
        if (diverso(ca, cb)) return minore(ca, cb);
        return minore(a->riquadro.x0, b->riquadro.x0);
    });
    std::vector<Gruppo> gruppi;
    for (auto& fascia : fasce(tenute)) {
        ordina_per_x0(fascia.parole);
        regola_trattini_bassi(fascia.parole);
        for (auto& gruppo : taglia_colonne(fascia.parole, fascia.altezza_massima)) {
            if (!ha_parole_impilate(gruppo)) {
                gruppi.push_back(std::move(gruppo));
                continue;
            }
            ordina_per_centro(gruppo);
            for (auto& sotto_fascia : fasce(gruppo)) {
                ordina_per_x0(sotto_fascia.parole);
                regola_trattini_bassi(sotto_fascia.parole);
                gruppi.push_back(std::move(sotto_fascia.parole));
            }
        }
    }
    return gruppi;
}

// Lines from the top, and at one height from the left.
void ordina_in_lettura(std::vector<RigaTesto>& righe) {
    std::ranges::stable_sort(righe, [](const RigaTesto& a, const RigaTesto& b) {
        if (diverso(a.centro_y, b.centro_y)) return minore(a.centro_y, b.centro_y);
        return minore(x0_minimo(a), x0_minimo(b));
    });
}

}  // namespace

std::vector<RigaTesto> costruisci_righe(std::span<const ParolaPagina> parole) {
    std::array<Gruppo, 4> per_verso;
    std::vector<RigaTesto> righe;
    for (const auto& parola : parole) {
        if (senza_spazi(parola.testo).empty()) continue;
        // Text running down the page whose way is not known is as tall as it is long: banded by
        // height with the rest, a note in the margin would pull the lines beside it into one. It
        // is a line of its own.
        if (parola.verticale && !di_traverso(parola.verso)) {
            righe.push_back(nuova_riga({&parola}));
        } else {
            per_verso[static_cast<std::size_t>(parola.verso)].push_back(&parola);
        }
    }
    for (auto& gruppo : gruppi_di_riga(std::move(per_verso[0]))) {
        righe.push_back(nuova_riga(std::move(gruppo)));
    }
    ordina_in_lettura(righe);

    // Turned text is banded in its own frame, where it runs to the right, with the words of its
    // way only; its lines follow the upright ones in the frame's reading order and hold the words
    // as they are.
    for (std::size_t v = 1; v < per_verso.size(); ++v) {
        if (per_verso[v].empty()) continue;
        const auto cornice = cornice_delle_parole(parole, static_cast<Verso>(v));
        std::vector<ParolaPagina> girate;
        girate.reserve(per_verso[v].size());
        for (const auto* parola : per_verso[v]) girate.push_back(nella_cornice(*parola, cornice));
        Gruppo nella;
        for (const auto& parola : girate) nella.push_back(&parola);
        std::vector<RigaTesto> nella_cornice;
        for (auto& gruppo : gruppi_di_riga(std::move(nella)))
            nella_cornice.push_back(nuova_riga(gruppo));
        ordina_in_lettura(nella_cornice);
        for (auto& riga : nella_cornice) {
            std::vector<const ParolaPagina*> originali;
            originali.reserve(riga.parole.size());
            for (const auto* parola : riga.parole)
                originali.push_back(per_verso[v][static_cast<std::size_t>(parola - girate.data())]);
            righe.push_back(nuova_riga(std::move(originali)));
        }
    }
    return righe;
}

std::vector<TokenParola> token_parole(std::span<const ParolaPagina* const> parole) {
    std::vector<TokenParola> token;
    for (std::size_t i = 0; i < parole.size(); ++i) {
        std::size_t j = 0;
        per_ogni_token(parole[i]->testo, [&](std::string_view pezzo) {
            token.push_back({pezzo, i, j++});
        });
    }
    return token;
}

std::vector<std::vector<TokenParola>> token_righe(std::span<const RigaTesto> righe) {
    std::vector<std::vector<TokenParola>> risultato;
    risultato.reserve(righe.size());
    for (const auto& riga : righe) risultato.push_back(token_parole(riga.parole));
    return risultato;
}

void PrintTo(const RigaTesto& riga, std::ostream* os) {
    *os << "RigaTesto{\"" << riga.testo << "\" centro_y=" << riga.centro_y << " parole=[";
    for (const auto* parola : riga.parole) {
        PrintTo(*parola, os);
        *os << " ";
    }
    *os << "]}";
}

void PrintTo(const TokenParola& token, std::ostream* os) {
    *os << "TokenParola{\"" << token.testo << "\" " << token.indice_parola << "/"
        << token.indice_pezzo << "}";
}

}  // namespace velocarta::testo
