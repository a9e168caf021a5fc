/*
 * Finds where a street begins by walking back from its known end, and reads complements such as a
 * floor or a flat. inizio_via first asks confine_via how far back it may go, then reads that
 * stretch in one of two orders, depending on whether its last token is a house number. Ends are
 * exclusive token positions throughout, and both the street walk and leggi_complemento refuse to
 * cross a cell boundary.
 */
#include "indirizzi/vie.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "indirizzi/forme_parola.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/righe_indirizzo.hpp"
#include "testo/classi_parole.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

namespace {

// A street reaches back at most this many tokens from its end.
constexpr std::size_t lunghezza_via_massima = 7;
// In the German order the words before the house number are at most this many tokens back.
constexpr std::size_t parole_prima_del_civico = 6;

// The complement words a floor ordinal goes with.
constexpr std::array<std::string_view, 5> PAROLE_PIANO{"og", "étage", "etage", "stock", "piano"};
constexpr std::array<std::string_view, 7> DESINENZE_ORDINALE{
    "e", "er", "re", "°", "º", "eme", "ème",
};

// Returns a string of its own, so the result does not depend on the trimmed intermediate value.
std::string forma_complemento(std::string_view parola) {
    return std::string(senza_finali(testo::pulisci_bordi_stretto(parola), U",.:;"));
}

// Where the walk back from `fine` stops: a comma closing a prefix, a cell boundary or the
// longest street.
std::size_t confine_via(Parole parole, Token token, std::size_t fine) {
    // Needs fine between 1 and the token count, which inizio_via checks. The first round skips the
    // tests because token[fine] lies outside the street and perhaps outside the list.
    std::size_t k = fine;
    while (true) {
        if (k < fine) {
            const auto prima = token[k - 1].testo;
            // A comma beside a house number belongs to the street, as in "Via Motta, 12" or "12,
            // rue de la Gare", and does not stop the walk.
            if (finisce_con_virgola(prima) && !civico_senza_parentesi(prima) &&
                !civico_senza_parentesi(token[k].testo))
                return k;
            if (salto_tra_token(parole, token, k - 1, k)) return k;
        }
        if (k - 1 == 0) return 0;
        --k;
        if (fine - k >= lunghezza_via_massima) return k;
    }
}

}  // namespace

std::optional<std::size_t> inizio_via(Parole parole, Token token, std::size_t fine) {
    if (fine == 0 || fine > token.size()) return std::nullopt;
    const std::size_t confine = confine_via(parole, token, fine);
    if (confine >= fine) return std::nullopt;

    if (civico_senza_parentesi(token[fine - 1].testo)) {
        // German order: the words, then the house number.
        const std::size_t basso =
            std::max(confine, fine >= parole_prima_del_civico ? fine - parole_prima_del_civico : 0);
        // Takes the unbroken run of full words before the number; a label or another number ends
        // it.
        std::size_t j = fine - 1;
        while (j > basso && parola_piena(token[j - 1].testo)) --j;
        if (j == fine - 1) return std::nullopt;
        // The street starts at the first street word of the run, or at a German preposition just
        // before it: with j = 0, "Im" at 1 and the street word at 2, the result is 1. A run
        // without a street word, like "Im Grund 5", is taken whole.
        for (std::size_t k = j; k + 1 < fine; ++k) {
            if (!parola_via(token[k].testo)) continue;
            if (k > j && in_elenco(PREPOSIZIONI_VIA_DE,
                                   testo::minuscolo(testo::pulisci_bordi(token[k - 1].testo))))
                return k - 1;
            return k;
        }
        return j;
    }

    // French and Italian order: the house number, then the words with a street word.
    std::size_t j = fine;
    while (j > confine && parola_piena(token[j - 1].testo)) --j;
    // Either no word was found or no token is left within the limit for the number; this also
    // keeps j - 1 from wrapping at 0. In "12 rue de la Gare" j stops at 1 and the result is 0.
    if (j == confine || j == fine) return std::nullopt;
    if (!civico_senza_parentesi(token[j - 1].testo)) return std::nullopt;
    if (!parola_via_nel_tratto(token, j, fine)) return std::nullopt;
    return j - 1;
}

bool parola_via(std::string_view token) {
    return testo::parola_stradale(token) || testo::parola_tipo_via(token);
}

bool parola_via_nel_tratto(Token token, std::size_t da, std::size_t a) {
    a = std::min(a, token.size());
    for (std::size_t k = da; k < a; ++k) {
        if (parola_via(token[k].testo)) return true;
    }
    return false;
}

bool parola_complemento(std::string_view parola) {
    return in_elenco(PAROLE_COMPLEMENTO, forma_complemento(parola));
}

bool ordinale_piano(std::string_view parola) {
    const auto w = senza_finali(parola, U",.;");
    std::size_t cifre = 0;
    while (cifre < w.size() && w[cifre] >= '0' && w[cifre] <= '9') ++cifre;
    // "2." and "3e" pass, "123" does not. A bare number passes too, so the caller must find a
    // floor word after it.
    if (cifre < 1 || cifre > 2) return false;
    const auto resto = w.substr(cifre);
    return resto.empty() || in_elenco(DESINENZE_ORDINALE, resto);
}

std::optional<std::size_t> leggi_complemento(Parole parole, Token token, std::size_t posizione) {
    if (posizione + 1 >= token.size()) return std::nullopt;
    if (salto_tra_token(parole, token, posizione, posizione + 1)) return std::nullopt;
    const auto parola = token[posizione].testo;
    const auto valore = token[posizione + 1].testo;
    bool accettato = false;
    if (parola_complemento(parola)) {
        const auto v = senza_finali(valore, U",.");
        const std::size_t caratteri = testo::conta_caratteri(v);
        if (caratteri == 1) {
            // A single letter must be a capital: "Scala B" is read, "Scala b" is not.
            accettato = (v[0] >= '0' && v[0] <= '9') || (v[0] >= 'A' && v[0] <= 'Z');
        } else if (caratteri >= 2 && caratteri <= 4 && v[0] >= '0' && v[0] <= '9') {
            std::size_t cifre = 0;
            while (cifre < v.size() && v[cifre] >= '0' && v[cifre] <= '9') ++cifre;
            // "12b" passes; "1234" has too many digits and "1bis" too long a tail.
            accettato = cifre <= 3 && testo::conta_caratteri(v.substr(cifre)) <= 1;
        }
    } else if (ordinale_piano(parola)) {
        accettato = in_elenco(PAROLE_PIANO, forma_complemento(valore));
    }
    if (!accettato) return std::nullopt;
    // The position after the two tokens read, usable as the exclusive end of a range.
    return posizione + 2;
}

}  // namespace velocarta::indirizzi
