/*
 * Answers two questions with the same normalised forms: whether a single word names a place, by
 * table lookup, and how many page words spell a given locality. The matchers keep two counts,
 * locality words matched and page words used, since one hyphenated page word may cover several
 * locality words. localita_corrisponde settles one page word; stesse_parole and
 * localita_parole_npa walk the page with it, the first demanding the whole locality, the second
 * accepting a beginning of it. localita_di_npa trims the words and picks the best locality of a
 * postcode.
 */
#include "localita/localita.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "localita/normalizza_localita.hpp"
#include "localita/sigle_cantoni.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::localita {

namespace {

// The leading page words a postcode's locality may span.
constexpr std::size_t parole_dopo_npa = 3;

bool inizia_maiuscola(std::string_view parola) {
    if (parola.empty()) return false;
    std::size_t pos = 0;
    const char32_t primo = testo::prossimo_carattere(parola, pos);
    return (primo >= 'A' && primo <= 'Z') || testo::e_maiuscola(primo);
}

// The next locality words equal the parts one by one.
bool parti_uguali(const std::vector<std::string>& parti, Localita restanti) {
    // This test must come first: first(n) on a span shorter than n is undefined behaviour.
    if (parti.size() > restanti.size()) return false;
    return std::ranges::equal(parti, restanti.first(parti.size()));
}

}  // namespace

bool localita_nota(std::string_view parola) {
    const std::string nome = normalizza_localita(parola);
    if (nome.empty()) return false;
    // Bisection works because the table is sorted by bytes; ESONIMI is not sorted, so it is
    // scanned from the start.
    if (std::ranges::binary_search(NOMI_LOCALITA, std::string_view(nome))) return true;
    return std::ranges::find(ESONIMI, nome) != ESONIMI.end();
}

bool e_localita(std::string_view parola) {
    if (localita_nota(parola)) return true;
    // A bare "Buchs" fails localita_nota, as the table holds it only with its canton ("buchssg"),
    // and is found here.
    return std::ranges::binary_search(NOMI_CONDIVISI,
                                      std::string_view(normalizza_localita(parola)));
}

// Tries the strictest reading first: hyphenated parts, the exact word, a shortened word, then
// initials. The count returned never exceeds restanti.size(), so callers can add it to their
// position and still take a valid subspan.
EsitoLocalita localita_corrisponde(std::string_view parola, Localita restanti) {
    if (restanti.empty()) return {};
    const auto parti = parole_normalizzate(parola);
    // A compound word must match in all its parts: "Chaux-de-Fonds" uses three locality words or
    // none, with no fallback to abbreviations.
    if (parti.size() >= 2) {
        if (!parti_uguali(parti, restanti)) return {};
        return {true, parti.size()};
    }
    const std::string n = normalizza_localita(parola);
    if (n.empty()) return {};
    if (n == restanti[0]) return {true, 1};
    // Only a word written with a period is an abbreviation.
    if (parola.find('.') == std::string_view::npos) return {};
    // "Chav." becomes "chav", a proper prefix of "chavannes", and uses one word. This comes before
    // the initials, so a prefix wins when both readings fit.
    if (n.size() < restanti[0].size() && restanti[0].starts_with(n)) return {true, 1};
    // "C.L.V." becomes "clv": three letters, each compared with the first letter of one of the
    // next three words, so three words are used. A single letter can match only as a prefix above.
    if (n.size() > 1 && n.size() <= restanti.size()) {
        const bool iniziali = std::ranges::equal(
            n, restanti.first(n.size()),
            [](char lettera, std::string_view w) { return w.front() == lettera; });
        if (iniziali) return {true, n.size()};
    }
    return {};
}

EsitoLocalita stesse_parole(std::span<const std::string_view> parole_pagina, Localita localita) {
    if (localita.empty() || parole_pagina.empty()) return {};
    const auto parti = parole_normalizzate(testo::pulisci_bordi_corto(parole_pagina[0]));
    if (parti.empty()) return {};
    // Starts at 1 without comparing the first word, which the caller has matched;
    // cerca_localita_mappa does so through its map key.
    std::size_t abbinate = 1;
    while (abbinate < parti.size() && abbinate < localita.size() &&
           parti[abbinate] == localita[abbinate]) {
        ++abbinate;
    }
    std::size_t usate = 1;
    while (abbinate < localita.size() && usate < parole_pagina.size()) {
        const auto esito = localita_corrisponde(testo::pulisci_bordi_corto(parole_pagina[usate]),
                                                localita.subspan(abbinate));
        if (!esito.corrisponde) return {false, usate};
        ++usate;
        abbinate += esito.parole;
    }
    // Page words that run out early give no match: "Yverdon" alone does not spell yverdon, les,
    // bains.
    return {abbinate >= localita.size(), usate};
}

EsitoLocalita localita_parole_npa(std::span<const std::string_view> parole_pagina,
                                  Localita localita) {
    if (parole_pagina.empty() || localita.empty()) return {};
    const auto parti = parole_normalizzate(parole_pagina[0]);
    // The first word must be equal, not abbreviated; from here on the answer is a match, and later
    // words only raise the count.
    if (parti.empty() || parti[0] != localita[0]) return {};
    std::size_t abbinate = 1;
    while (abbinate < parti.size() && abbinate < localita.size() &&
           parti[abbinate] == localita[abbinate]) {
        ++abbinate;
    }
    std::size_t conteggio = 1;
    for (const auto parola : parole_pagina.subspan(1)) {
        // Once the locality is used up the subspan is empty and nothing matches, so the next word
        // gets only the canton test before the loop ends. "Yverdon-les-Bains VD" thus counts 2.
        const auto esito = localita_corrisponde(parola, localita.subspan(abbinate));
        if (esito.corrisponde) {
            ++conteggio;
            abbinate += esito.parole;
            continue;
        }
        // "Lausanne VD": the canton code closes the locality.
        if (sigla_cantone(testo::pulisci_bordi_corto(parola))) ++conteggio;
        break;
    }
    return {true, conteggio};
}

EsitoLocalita localita_di_npa(std::uint16_t npa, std::span<const std::string_view> parole_pagina) {
    if (parole_pagina.empty()) return {};
    // A locality is written with a capital: "lausanne" after a number is running text.
    if (!inizia_maiuscola(testo::pulisci_bordi_corto(parole_pagina[0]))) return {};
    const auto localita = localita_registrate(npa);
    if (localita.empty()) return {};
    std::array<std::string_view, parole_dopo_npa> pulite{};
    const std::size_t k = std::min(parole_pagina.size(), parole_dopo_npa);
    for (std::size_t i = 0; i < k; ++i) pulite[i] = testo::pulisci_bordi_corto(parole_pagina[i]);
    // Cut to the k words filled in, so the unused slots of the array are not compared.
    const auto parole = std::span<const std::string_view>(pulite).first(k);
    EsitoLocalita migliore;
    for (const auto& candidata : localita) {
        const auto esito = localita_parole_npa(parole, candidata);
        // Strictly greater, so on equal counts the locality listed first for the postcode stays.
        if (esito.corrisponde && (!migliore.corrisponde || esito.parole > migliore.parole))
            migliore = esito;
    }
    return migliore;
}

// GoogleTest finds this overload by argument-dependent lookup and prints a value as, for example,
// (true, 2).
void PrintTo(const EsitoLocalita& esito, std::ostream* os) {
    *os << "(" << (esito.corrisponde ? "true" : "false") << ", " << esito.parole << ")";
}

}  // namespace velocarta::localita
