/*
 * Finds longer digit strings that contain a case number already recognised and reports their whole
 * tokens as case numbers. The short numbers among the given entities become seeds first; then each
 * page is repaired, built into lines and split into tokens, and each token's digits are searched
 * for a seed. A new entity takes its position and text from the token and its reason, confidence
 * and confirmation flag from the seed's entity. The seeds refer to the caller's entities, which
 * must stay in place during the call, while results go to a separate list.
 */
#include "nomi/pratiche_estese.hpp"

#include <algorithm>
#include <string>

#include "nomi/nomi_testo.hpp"
#include "testo/copertura.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/righe_testo.hpp"
#include "testo/spazi.hpp"

namespace velocarta::nomi {

namespace {

// A seed is a case number of 4 to 10 digits; a longer string holds it with at least 6 more
// digits and has 10 to 20 digits in all.
constexpr std::size_t cifre_seme_min = 4;
constexpr std::size_t cifre_seme_max = 10;
constexpr std::size_t cifre_nucleo_min = 10;
constexpr std::size_t cifre_nucleo_max = 20;
// A seed of 4 digits therefore needs a string of at least 10, and a seed of 10 digits one of at
// least 16.
constexpr std::size_t cifre_in_piu = 6;

bool cifre_ascii(std::string_view testo) {
    // all_of is true for an empty text, so emptiness is refused separately.
    return !testo.empty() &&
           std::ranges::all_of(testo, [](char c) { return c >= '0' && c <= '9'; });
}

// Owns nothing: entita points into the caller's span, so a seed is usable only during the call.
struct Seme {
    std::string_view cifre;
    const testo::Entita* entita;
};

// From the first ASCII digit to the last; empty without digits.
std::string_view nucleo_cifre(std::string_view token) {
    // Only the ends are cut. "[2023/45]" gives "2023/45", and the slash left inside makes
    // cifre_ascii refuse it later.
    const auto inizio = token.find_first_of("0123456789");
    if (inizio == std::string_view::npos) return {};
    const auto fine = token.find_last_of("0123456789");
    return token.substr(inizio, fine - inizio + 1);
}

}  // namespace

std::vector<testo::Entita> pratiche_estese(Pagine pagine, std::span<const testo::Entita> entita) {
    std::vector<Seme> semi;
    for (const auto& e : entita) {
        if (e.kind.valore != testo::Tipo::numero_pratica) continue;
        const auto cifre = testo::senza_spazi(e.text);
        if (cifre.size() >= cifre_seme_min && cifre.size() <= cifre_seme_max && cifre_ascii(cifre))
            semi.push_back({cifre, &e});
    }
    std::vector<testo::Entita> nuove;
    // Without a seed no token can match, so the pages are not rebuilt.
    if (semi.empty()) return nuove;
    for (const auto& pagina : pagine) {
        // May refer to pagina itself instead of holding a copy, so both must live while the lines
        // are read.
        const auto riparate = unisci_pezzi(pagina);
        for (const auto& riga : testo::costruisci_righe(riparate.parole())) {
            const auto token = testo::token_parole(riga.parole);
            const std::uint32_t numero = testo::pagina_riga(riga);
            for (std::size_t i = 0; i < token.size(); ++i) {
                const auto nucleo = nucleo_cifre(token[i].testo);
                if (nucleo.size() < cifre_nucleo_min || nucleo.size() > cifre_nucleo_max ||
                    !cifre_ascii(nucleo))
                    continue;
                // Only the first seed that fits is used for the token.
                const auto seme = std::ranges::find_if(semi, [&](const Seme& s) {
                    return nucleo.find(s.cifre) != std::string_view::npos &&
                           nucleo.size() >= s.cifre.size() + cifre_in_piu;
                });
                if (seme == semi.end()) continue;
                // The interval is the whole token, so brackets around the digits are covered too,
                // although only the digits were compared.
                auto intervallo = testo::testo_riquadri_intervallo(riga.parole, token, i, i + 1);
                if (!intervallo) continue;
                const auto riquadri = testo::token_intervallo(riga.parole, token, i, i + 1);
                // Receives both the given entities and those made so far; when it returns true, no
                // new entity is made for this token.
                if (testo::raccogli_intervalli(riquadri, testo::Tipo::numero_pratica, numero,
                                               entita, nuove))
                    continue;
                const auto& sorgente = *seme->entita;
                auto nuova = testo::nuova_entita(
                    testo::Tipo::numero_pratica, numero, std::move(intervallo->riquadri),
                    intervallo->testo, intervallo->testo, "ch_pratica_estesa", sorgente.reason,
                    sorgente.confidence, intervallo->visibile);
                nuova.needs_confirmation = sorgente.needs_confirmation;
                nuove.push_back(std::move(nuova));
            }
        }
    }
    return nuove;
}

}  // namespace velocarta::nomi
