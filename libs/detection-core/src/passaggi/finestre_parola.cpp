#include "passaggi/finestre_parola.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "indirizzi/forme_parola.hpp"
#include "passaggi/conferma_npa.hpp"
#include "passaggi/regole_identificativi.hpp"
#include "testo/ordine_totale.hpp"
#include "validators/classificatore.hpp"

namespace velocarta::passaggi {

namespace {

// Inside one word, a gap wider than this many median piece heights parts two runs of text.
constexpr double altezze_salto = 5.0;
// From this many heights on a general sort orders them.
constexpr std::size_t soglia_ordinamento = 21;

// Tokens i and i + 1 are parted by exactly one blank (U+0020).
bool spazio_singolo(std::string_view t, std::span<const IntervalloToken> token, std::size_t i) {
    return token[i + 1].first == token[i].second + 1 && t[token[i].second] == ' ';
}

double mediana_altezze(const testo::ParolaPagina& parola, std::vector<double>& altezze) {
    altezze.clear();
    for (const auto& r : parola.riquadri_pezzi) altezze.push_back(testo::altezza(r));
    if (altezze.size() < soglia_ordinamento) {
        ordina_valori(altezze);
    } else {
        std::ranges::sort(altezze, {}, testo::chiave_totale);
    }
    return altezze[altezze.size() / 2];
}

// The box of a value at tokens primo..ultimo of the word: from the first token that is neither
// a label nor a particle to the last one that is not a label, unless a wide gap parts them.
testo::DocumentRect riquadro_finestra(const testo::ParolaPagina& parola,
                                      std::span<const IntervalloToken> token, std::size_t primo,
                                      std::size_t ultimo, std::vector<double>& altezze) {
    const std::size_t n = token.size();
    const auto& pezzi = parola.riquadri_pezzi;
    if (pezzi.size() != n) return parola.riquadro;
    const std::string_view t = parola.testo;
    const auto testo_token = [&](std::size_t k) {
        return t.substr(token[k].first, token[k].second - token[k].first);
    };
    std::size_t primo_pieno = primo;
    while (primo_pieno < ultimo && !indirizzi::ha_alfanumerico(testo_token(primo_pieno)))
        ++primo_pieno;
    std::size_t ultimo_pieno = ultimo;
    while (ultimo_pieno > primo_pieno && !indirizzi::ha_alfanumerico(testo_token(ultimo_pieno)))
        --ultimo_pieno;

    std::size_t a = 0;
    while (a < primo_pieno && token_trascurabile(t, token, a, Lato::iniziale)) ++a;
    std::size_t b = n - 1;
    while (b > ultimo_pieno && token_trascurabile(t, token, b, Lato::finale)) --b;

    const double mediana = mediana_altezze(parola, altezze);
    std::size_t inizio = a;
    std::size_t fine = b;
    if (mediana > 0.0 && std::isfinite(mediana)) {
        const double salto = altezze_salto * mediana;
        const auto distanza = [&](std::size_t k) { return pezzi[k].x0 - pezzi[k - 1].x1; };
        for (std::size_t k = primo_pieno; k > a; --k) {
            if (distanza(k) > salto) {
                inizio = k;
                break;
            }
        }
        for (std::size_t k = ultimo_pieno + 1; k <= b; ++k) {
            if (distanza(k) > salto) {
                fine = k - 1;
                break;
            }
        }
    }
    return riquadro_token_parola(parola, n, inizio, fine);
}

struct Memoria {
    std::vector<IntervalloToken> token;
    std::vector<double> altezze;
    // Prepared for the first postcode candidate of the page.
    std::optional<PaginaNpa> pagina_npa;
};

void finestre(const testo::ParolaPagina& parola, std::span<const testo::RigaTesto> righe,
              Memoria& memoria, std::vector<testo::Entita>& entita) {
    const std::string_view t = parola.testo;
    intervalli_token(t, memoria.token);
    const std::span<const IntervalloToken> token = memoria.token;
    const std::size_t n = token.size();
    for (std::size_t i = 0; i < n;) {
        // The longest window from i whose tokens are parted by single blanks; only one that
        // begins like an IBAN may hold more than six.
        const std::size_t limite =
            n - i > finestra_massima
                ? finestra_da(t.substr(token[i].first, token[i].second - token[i].first))
                : finestra_massima;
        std::size_t lunghezza = 1;
        while (lunghezza < std::min(n - i, limite) && spazio_singolo(t, token, i + lunghezza - 1))
            ++lunghezza;
        bool trovato = false;
        for (; lunghezza >= 1 && !trovato; --lunghezza) {
            const std::size_t ultimo = i + lunghezza - 1;
            const auto candidato =
                pulisci_candidato(t.substr(token[i].first, token[ultimo].second - token[i].first));
            if (!da_classificare(candidato, lunghezza)) continue;
            auto r = validators::riconosci_con_contesto(t, token, i, candidato);
            if (!r) continue;
            // A postcode outside an address context is a number like any other; a shorter
            // window of the same start may still hold something.
            if (r->tipo.valore == testo::Tipo::npa_ch) {
                if (!memoria.pagina_npa) memoria.pagina_npa.emplace(righe);
                if (!conferma_npa_in_parola(*memoria.pagina_npa, parola, i, ultimo, candidato))
                    continue;
            }
            auto riquadro = riquadro_finestra(parola, token, i, ultimo, memoria.altezze);
            entita.push_back(entita_identificativo(
                std::move(*r), parola.pagina, {riquadro}, candidato, 1,
                parola.visibile ? Visibilita::visibile : Visibilita::nascosta));
            i += lunghezza;
            trovato = true;
        }
        if (!trovato) ++i;
    }
}

}  // namespace

std::size_t finestra_da(std::string_view primo) {
    return validators::comincia_come_iban(pulisci_candidato(primo)) ? finestra_iban
                                                                    : finestra_massima;
}

bool da_classificare(std::string_view candidato, std::size_t lunghezza) {
    return lunghezza <= finestra_massima || validators::iban_valido(candidato);
}

void finestre_parole(std::span<const testo::ParolaPagina> parole,
                     std::span<const testo::RigaTesto> righe, std::vector<testo::Entita>& entita) {
    Memoria memoria;
    for (const auto& parola : parole) finestre(parola, righe, memoria, entita);
}

}  // namespace velocarta::passaggi
