/*
 * Tells what kind of word or phrase a detector has in hand by trimming its edges, lowering its
 * case and comparing what is left with word lists or typical German endings. The given-name tests
 * build on one another: nucleo_in_elenco trims with nucleo, turns away capitals, then asks
 * e_nome_battesimo about the whole word and, failing that, about its hyphenated parts. The
 * authority and street tests are independent of them. Nothing is kept between calls here except
 * the name sets, which are built on first use.
 */
#include "testo/classi_parole.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "testo/elenchi_parole.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::testo {

namespace {

// A compound ending in one of these names an office (Steueramt, Bezirksgericht).
constexpr std::array<std::string_view, 7> FINALI_AUTORITA{
    "amt", "stelle", "gericht", "polizei", "verwaltung", "behörde", "behoerde",
};
// Particles are not counted as content words of an authority phrase.
constexpr std::array<std::string_view, 17> PARTICELLE_AUTORITA{
    "de",  "di",  "da",  "du",  "le",  "la",  "zu",    "von",   "van",
    "del", "dei", "dal", "des", "der", "den", "della", "degli",
};

constexpr std::array<std::string_view, 6> FINALI_STRADA{"str.", "weg",  "ring",
                                                        "rain", "matt", "hof"};
constexpr std::array<std::string_view, 4> FINALI_STRADA_LUNGHE{"gasse", "platz", "allee", "halde"};

// False for a word without letters; digits and punctuation are passed over, so "A-1" counts as
// capitals.
bool tutto_maiuscolo(std::string_view parola) {
    bool lettere = false;
    for (std::size_t pos = 0; pos < parola.size();) {
        const char32_t c = prossimo_carattere(parola, pos);
        if (!e_alfabetico(c)) continue;
        lettere = true;
        if (!e_maiuscola(c)) return false;
    }
    return lettere;
}

// Sizes are in bytes, and an ending must have something before it: "steueramt" passes, while a
// bare "amt" or "polizei" does not.
bool parola_iniziale_autorita(std::string_view parola) {
    if (parola.size() <= 3) return false;
    if (in_elenco(PAROLE_AUTORITA, parola)) return true;
    return std::ranges::any_of(FINALI_AUTORITA, [&](std::string_view finale) {
        return parola.size() > finale.size() && parola.ends_with(finale);
    });
}

}  // namespace

// The result is a view into `parola`, so it lives no longer than that text; "(Anna-Maria)," gives
// "Anna-Maria", its inner hyphen kept.
std::string_view nucleo(std::string_view parola) {
    std::size_t inizio = 0;
    while (inizio < parola.size()) {
        std::size_t pos = inizio;
        if (e_alfanumerico(prossimo_carattere(parola, pos))) break;
        inizio = pos;
    }
    parola = parola.substr(inizio);
    while (!parola.empty()) {
        const std::size_t ultimo = inizio_ultimo_carattere(parola);
        std::size_t pos = ultimo;
        if (e_alfanumerico(prossimo_carattere(parola, pos))) break;
        parola = parola.substr(0, ultimo);
    }
    return parola;
}

// A name in the plain list has its fold in the folded one too, so the first lookup only spares
// building the folded string.
bool e_nome_battesimo(std::string_view parola) {
    if (nomi_battesimo().contains(parola)) return true;
    return nomi_battesimo_senza_accenti().contains(minuscolo_senza_accenti(parola));
}

bool nucleo_in_elenco(std::string_view parola) {
    const std::string_view centro = nucleo(parola);
    // Must come before the lowering, which would hide the capitals.
    if (tutto_maiuscolo(centro)) return false;
    const std::string minuscole = minuscolo(centro);
    if (e_nome_battesimo(minuscole)) return true;
    if (minuscole.find('-') == std::string::npos) return false;
    return std::ranges::any_of(dividi_su_carattere(minuscole, U'-'), [](std::string_view parte) {
        return conta_caratteri(parte) > 2 && e_nome_battesimo(parte);
    });
}

bool parola_autorita(std::string_view testo, std::size_t massimo_parole) {
    const auto parole = dividi_parole(testo);
    if (parole.empty()) return false;
    if (!parola_iniziale_autorita(minuscolo(pulisci_bordi(parole.front())))) return false;
    // The opening word counts as well: "Comune di Lugano" has two content words, Comune and
    // Lugano.
    std::size_t contenuto = 0;
    for (const auto parola : parole) {
        // A word that trims to nothing still counts.
        if (!in_elenco(PARTICELLE_AUTORITA, minuscolo(pulisci_bordi(parola)))) ++contenuto;
    }
    return contenuto <= massimo_parole;
}

bool parola_stradale(std::string_view parola) {
    if (!inizia_maiuscola(parola)) return false;
    const std::string w = pulisci_bordi_stretto(parola);
    if (conta_caratteri(w) < 3) return false;
    const std::string_view v = w;
    if (v.size() >= 7 && (v.ends_with("strasse") || v.ends_with("straße"))) return true;
    // At three bytes only the whole words "weg" and "hof" pass; the endings below are for longer
    // words.
    if (v.size() <= 3) return v == "weg" || v == "hof";
    if (std::ranges::any_of(FINALI_STRADA, [&](std::string_view f) { return v.ends_with(f); }))
        return true;
    return v.size() >= 5 && std::ranges::any_of(FINALI_STRADA_LUNGHE,
                                                [&](std::string_view f) { return v.ends_with(f); });
}

}  // namespace velocarta::testo
