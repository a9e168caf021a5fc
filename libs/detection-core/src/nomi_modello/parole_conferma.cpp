/*
 * Cuts each text into letter runs and looks at neighbouring words: when one of the two is a listed
 * first name, the other goes into the set if esamina lets it through. Texts are cut one at a time,
 * so the last word of one and the first of the next are not neighbours. prova_conferma later looks
 * its own words up in the set, in the same normal form.
 */
#include "nomi_modello/parole_conferma.hpp"

#include <string>
#include <vector>

#include "nomi/parole_nome.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi_modello {

namespace {

// Runs of letters, an apostrophe or a hyphen continuing a run when a letter follows it
// (D'Amico, Meier-Keller).
std::vector<std::string_view> parole_nome(std::string_view scritto) {
    std::vector<std::string_view> parole;
    std::size_t inizio = std::string_view::npos;
    std::size_t pos = 0;
    while (pos < scritto.size()) {
        const std::size_t qui = pos;
        const char32_t c = testo::prossimo_carattere(scritto, pos);
        if (testo::e_alfabetico(c)) {
            if (inizio == std::string_view::npos) inizio = qui;
            continue;
        }
        // The look ahead moves a copy of the position, so the letter after the mark is still read
        // by the loop. A hyphen with no letter after it ends the word instead.
        if (inizio != std::string_view::npos && (nomi::e_apostrofo(c) || c == U'-')) {
            std::size_t dopo = pos;
            if (dopo < scritto.size() &&
                testo::e_alfabetico(testo::prossimo_carattere(scritto, dopo)))
                continue;
        }
        if (inizio != std::string_view::npos)
            parole.push_back(scritto.substr(inizio, qui - inizio));
        inizio = std::string_view::npos;
    }
    if (inizio != std::string_view::npos) parole.push_back(scritto.substr(inizio));
    return parole;
}

bool nome_noto(std::string_view parola) {
    return testo::nomi_battesimo().contains(testo::minuscolo(parola));
}

void esamina(std::string_view parola, ParoleConferma& conferma) {
    if (!testo::inizia_maiuscola(parola)) return;
    if (sigla_maiuscola(parola) || doppia_iniziale(parola) || nome_di_ruolo(parola)) return;
    // Kept in the form the confirmation test compares, so D'Amico and Keller-Moser confirm too.
    conferma.insert(testo::chiave_alfanumerica(parola));
}

}  // namespace

ParoleConferma parole_conferma(std::span<const std::string_view> testi) {
    ParoleConferma conferma;
    for (const auto scritto : testi) {
        const auto parole = parole_nome(scritto);
        // Both directions are tried, so "Anna Keller" and "Keller Anna" both give keller. What
        // stood between two words is gone by now: "Keller, Anna" is a pair as well.
        for (std::size_t i = 1; i < parole.size(); ++i) {
            if (nome_noto(parole[i - 1])) esamina(parole[i], conferma);
            if (nome_noto(parole[i])) esamina(parole[i - 1], conferma);
        }
    }
    return conferma;
}

}  // namespace velocarta::nomi_modello
