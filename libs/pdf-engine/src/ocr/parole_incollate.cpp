/*
 * Cuts a glued word in two by trying a separator first and then four digits followed by a
 * capitalised word; a text that fits neither comes back whole. The work is done on code points, so
 * positions and counts are in characters, not bytes. In every case the counts add up to the length
 * of the input, which lets a caller divide the box in proportion.
 */
#include "ocr/parole_incollate.hpp"

#include <optional>

#include "testo/classi_ascii.hpp"
#include "testo/unicode.hpp"

namespace velocarta::ocr {

namespace {

bool separatore(char32_t c) {
    return c == ',' || c == ';' || c == '[' || c == ']' || c == '|';
}

std::u32string decodifica(std::string_view testo) {
    std::u32string caratteri;
    for (std::size_t pos = 0; pos < testo.size();)
        caratteri.push_back(testo::prossimo_carattere(testo, pos));
    return caratteri;
}

std::string codifica(std::u32string_view caratteri) {
    std::string testo;
    for (const char32_t c : caratteri) testo::aggiungi_utf8(testo, c);
    return testo;
}

bool solo_cifre_tra(std::u32string_view testo, std::size_t minimo, std::size_t massimo) {
    if (testo.size() < minimo || testo.size() > massimo) return false;
    for (const char32_t c : testo) {
        if (!testo::cifra(c)) return false;
    }
    return true;
}

// A run of exactly four or five ASCII digits at the start.
bool inizia_con_npa(std::u32string_view testo) {
    // The whole run is counted, so six digits are refused rather than taken as five and a rest.
    std::size_t cifre = 0;
    while (cifre < testo.size() && testo::cifra(testo[cifre])) ++cifre;
    return cifre == 4 || cifre == 5;
}

// "0" followed by two lower-case letters: a capital O read as a zero (0lten for Olten).
bool zero_per_o(std::u32string_view testo) {
    return testo.size() >= 3 && testo[0] == '0' && testo::e_minuscola(testo[1]) &&
           testo::e_minuscola(testo[2]);
}

// Takes the first separator that passes the test. After four or five digits a letter may follow;
// after anything else only such a digit run may, so "12,50" stays whole.
std::optional<std::vector<ParteParola>> divisione_separatore(std::u32string_view c) {
    for (std::size_t i = 1; i < c.size(); ++i) {
        if (!separatore(c[i])) continue;
        const auto prima = c.substr(0, i);
        const auto dopo = c.substr(i + 1);
        const bool taglia = solo_cifre_tra(prima, 4, 5)
                                ? (!dopo.empty() && testo::e_alfabetico(dopo[0])) ||
                                      inizia_con_npa(dopo) || zero_per_o(dopo)
                                : inizia_con_npa(dopo);
        if (!taglia) continue;
        std::u32string primo(prima);
        // A comma or semicolon stays in the first text, the other separators vanish, and both
        // count as one character: "Bern|3000" gives "Bern" with 5 and "3000" with 4.
        if (c[i] == ',' || c[i] == ';') primo.push_back(c[i]);
        return std::vector<ParteParola>{{codifica(primo), prima.size() + 1},
                                        {codifica(dopo), dopo.size()}};
    }
    return std::nullopt;
}

std::optional<std::vector<ParteParola>> divisione_npa(std::u32string_view c) {
    const std::size_t n = c.size();
    // Seven characters at least make the reads of c[4] to c[6] below valid.
    if (n < 7 || !solo_cifre_tra(c.substr(0, 4), 4, 4)) return std::nullopt;
    const auto minuscola_o_punto = [&](std::size_t i) {
        return testo::e_minuscola(c[i]) || c[i] == '.';
    };
    // Where the second part starts: at 4, or at 5 or 6 when one or two stray characters stand
    // between. "8000_Bern" gives 5, so the parts are "8000" with 5 and "Bern" with 4.
    std::size_t peso = 0;
    if (testo::e_maiuscola(c[4]) && testo::e_minuscola(c[5]) && testo::e_minuscola(c[6])) {
        peso = 4;
    } else if (testo::e_maiuscola(c[5]) && testo::e_minuscola(c[6]) &&
               (n == 7 || minuscola_o_punto(7))) {
        peso = 5;
    } else if (n >= 8 && testo::e_maiuscola(c[6]) && testo::e_minuscola(c[7]) &&
               (n == 8 || minuscola_o_punto(8))) {
        peso = 6;
    } else {
        return std::nullopt;
    }
    return std::vector<ParteParola>{{codifica(c.substr(0, 4)), peso},
                                    {codifica(c.substr(peso)), n - peso}};
}

}  // namespace

std::vector<ParteParola> dividi_parola_incollata(std::string_view testo) {
    const auto caratteri = decodifica(testo);
    // The separator goes first because the other rule would also cut "3000,Bern", but lose its
    // comma.
    if (auto parti = divisione_separatore(caratteri)) return std::move(*parti);
    if (auto parti = divisione_npa(caratteri)) return std::move(*parti);
    return {{std::string(testo), caratteri.size()}};
}

}  // namespace velocarta::ocr
