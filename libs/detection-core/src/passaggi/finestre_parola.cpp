#include "passaggi/finestre_parola.hpp"

#include <algorithm>
#include <optional>

#include "indirizzi/forme_parola.hpp"
#include "passaggi/conferma_npa.hpp"
#include "passaggi/regole_identificativi.hpp"
#include "validators/classificatore.hpp"

namespace velocarta::passaggi {

namespace {

// Tokens i and i + 1 are parted by exactly one blank (U+0020).
bool spazio_singolo(std::string_view t, std::span<const IntervalloToken> token, std::size_t i) {
    return token[i + 1].first == token[i].second + 1 && t[token[i].second] == ' ';
}

// The box of a value at tokens primo..ultimo of the word: its own tokens, from the first to the
// last that holds a letter or digit, with whatever is glued to them (a label, punctuation). A
// page word can be a whole line (browsers and office suites draw a line as one run), and the
// other words of that line are no part of the value: a label, a particle or a name written apart
// from it stays readable. A value that fills its word gets the whole word's box.
testo::DocumentRect riquadro_finestra(const testo::ParolaPagina& parola,
                                      std::span<const IntervalloToken> token, std::size_t primo,
                                      std::size_t ultimo) {
    const std::size_t n = token.size();
    if (parola.riquadri_pezzi.size() != n) return parola.riquadro;
    const std::string_view t = parola.testo;
    const auto testo_token = [&](std::size_t k) {
        return t.substr(token[k].first, token[k].second - token[k].first);
    };
    while (primo < ultimo && !indirizzi::ha_alfanumerico(testo_token(primo))) ++primo;
    while (ultimo > primo && !indirizzi::ha_alfanumerico(testo_token(ultimo))) --ultimo;
    return riquadro_token_parola(parola, n, primo, ultimo);
}

struct Memoria {
    std::vector<IntervalloToken> token;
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
            auto candidato =
                pulisci_candidato(t.substr(token[i].first, token[ultimo].second - token[i].first));
            if (!da_classificare(candidato, lunghezza)) continue;
            auto r = validators::riconosci_con_contesto(t, token, i, candidato);
            if (!r) {
                auto etichettato = classifica_dopo_etichetta(candidato);
                if (!etichettato) continue;
                r = std::move(etichettato->riconoscimento);
                candidato = etichettato->valore;
            }
            // A postcode outside an address context is a number like any other; a shorter
            // window of the same start may still hold something.
            if (r->tipo.valore == testo::Tipo::npa_ch) {
                if (!memoria.pagina_npa) memoria.pagina_npa.emplace(righe);
                if (!conferma_npa_in_parola(*memoria.pagina_npa, parola, i, ultimo, candidato))
                    continue;
            }
            auto riquadro = riquadro_finestra(parola, token, i, ultimo);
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
    const auto pulito = pulisci_candidato(primo);
    const auto iban =
        validators::comincia_come_iban(valore_dopo_etichetta(pulito).value_or(pulito));
    return iban ? finestra_iban : finestra_massima;
}

bool da_classificare(std::string_view candidato, std::size_t lunghezza) {
    return lunghezza <= finestra_massima ||
           validators::iban_valido(valore_dopo_etichetta(candidato).value_or(candidato));
}

void finestre_parole(std::span<const testo::ParolaPagina> parole,
                     std::span<const testo::RigaTesto> righe, std::vector<testo::Entita>& entita) {
    Memoria memoria;
    for (const auto& parola : parole) finestre(parola, righe, memoria, entita);
}

}  // namespace velocarta::passaggi
