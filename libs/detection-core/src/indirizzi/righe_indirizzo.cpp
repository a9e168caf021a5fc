/*
 * Answers the questions of position and wording that come up around a postcode line, without
 * keeping state between calls. For the line above, riga_sopra picks the line, posizione_civico
 * finds its house number, and parole_escluse_indirizzo uses that number to find where a prefix
 * ends. prefisso_impersonale then judges the prefix segment by segment, with parola_ente
 * recognising public bodies. The lower-case words from parole_dopo_npa are the input
 * parole_maiuscole expects when it looks for the locality repeated in the prefix.
 */
#include "indirizzi/righe_indirizzo.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "indirizzi/forme_parola.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "testo/classi_parole.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"
#include "validators/npa.hpp"

namespace velocarta::indirizzi {

namespace {

// How far off the left edge of the line above may be.
constexpr double scarto_sinistro_massimo = 6.0;

// Words that, written as they stand, address a letter to somebody (care of, for the attention).
constexpr std::array<std::string_view, 8> SEGNI_RECAPITO{
    "c/o", "zhd", "z.h.", "attn", "p.a.", "attn.", "z.hd.", "p.adr.",
};
// Labels that are no part of a street name.
constexpr std::array<std::string_view, 18> ETICHETTE_NON_PIENE{
    "nr",   "no",  "tel",  "fax",   "art",   "abs",    "uid",    "ahv",    "avs",
    "page", "tél", "iban", "seite", "natel", "ziffer", "pagina", "mobile", "telefon",
};

double bordo_sinistro(const testo::RigaTesto& riga) {
    // A line without words counts as starting at 0, which also keeps front() from being read on an
    // empty list.
    if (riga.parole.empty()) return 0.0;
    double x = riga.parole.front()->riquadro.x0;
    for (const auto* parola : riga.parole) x = std::min(x, parola->riquadro.x0);
    return x;
}

// Removes repeated prefixes too: "CH-CH-1000" gives "1000". The prefix must not be empty, or the
// loop would never end.
std::string_view senza_prefissi(std::string_view parola, std::string_view prefisso) {
    while (parola.starts_with(prefisso)) parola.remove_prefix(prefisso.size());
    return parola;
}

bool segmento_impersonale(std::string_view segmento) {
    const auto minuscole = testo::minuscolo(segmento);
    for (const auto parola : testo::dividi_parole(minuscole)) {
        // Compared before the borders are cleaned, because the dots of entries such as "z.h." are
        // part of the sign.
        if (in_elenco(SEGNI_RECAPITO, parola)) return false;
        if (in_elenco(APPELLATIVI, testo::pulisci_bordi(parola))) return false;
    }
    const auto parole = testo::dividi_parole(segmento);
    // A body as the first word is accepted even with a number, as in "Bauamt 3". Further on in the
    // segment it counts only when there is no digit, and it then outweighs the test for two
    // capitalised neighbours.
    if (!parole.empty() && parola_ente(parole.front())) return true;
    if (ha_cifra_ascii(segmento)) return false;
    if (std::ranges::any_of(parole, parola_ente)) return true;
    for (std::size_t i = 1; i < parole.size(); ++i) {
        if (inizia_maiuscola(testo::pulisci_bordi(parole[i - 1])) &&
            inizia_maiuscola(testo::pulisci_bordi(parole[i])))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::size_t> riga_sopra(std::span<const testo::RigaTesto> righe, std::size_t indice,
                                      double passo_righe) {
    if (indice >= righe.size()) return std::nullopt;
    const double y = righe[indice].centro_y;
    const double h = 1.5 * passo_righe;
    const double sinistra = bordo_sinistro(righe[indice]);
    for (std::size_t j = indice; j-- > 0;) {
        const double centro = righe[j].centro_y;
        // Stopping here relies on the lines being ordered from top to bottom. With a pitch of 12
        // and y = 100 the limit is 82: a line at 88 can match, one at 81 ends the walk. Lines at
        // the same height have d = 0 and are passed over.
        if (centro < y - h) return std::nullopt;
        const double d = y - centro;
        if (d > 0.0 && d <= h &&
            std::abs(bordo_sinistro(righe[j]) - sinistra) <= scarto_sinistro_massimo)
            return j;
    }
    return std::nullopt;
}

std::vector<std::string> parole_dopo_npa(std::string_view testo) {
    const auto parole = testo::dividi_parole(testo);
    std::size_t i = 0;
    for (; i < parole.size(); ++i) {
        const auto numero =
            senza_prefissi(senza_prefissi(testo::pulisci_bordi(parole[i]), "CH-"), "ch-");
        if (validators::npa_nominale(numero)) break;
    }
    std::vector<std::string> risultato;
    // Without a postcode i equals the word count, so the loop does not run and the list stays
    // empty.
    for (std::size_t j = i + 1; j < parole.size(); ++j) {
        auto parola = testo::minuscolo(testo::pulisci_bordi(parole[j]));
        if (solo_caratteri(parola, testo::e_alfabetico)) risultato.push_back(std::move(parola));
    }
    return risultato;
}

// riga_sopra_npa uses the returned word positions as token positions, so the words split from the
// text must line up with the line's tokens.
std::vector<std::size_t> parole_maiuscole(std::string_view testo, std::size_t limite,
                                          std::span<const std::string> parole) {
    std::vector<std::size_t> posizioni;
    if (parole.empty()) return posizioni;
    const auto parole_testo = testo::dividi_parole(testo);
    const std::size_t n = std::min(limite, parole_testo.size());
    const auto tra_le_parole = [&](std::string_view w) {
        return std::ranges::find(parole, w) != parole.end();
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto pulita = testo::pulisci_bordi(parole_testo[i]);
        if (!inizia_maiuscola(pulita)) continue;
        const auto minuscole = testo::minuscolo(pulita);
        // With "lugano" in the list, "Lugano-Paradiso" matches through its first hyphen part.
        if (tra_le_parole(minuscole) ||
            std::ranges::any_of(testo::dividi_su_carattere(minuscole, U'-'), tra_le_parole))
            posizioni.push_back(i);
    }
    return posizioni;
}

std::optional<std::size_t> posizione_civico(std::span<const testo::TokenParola> token) {
    for (std::size_t i = 1; i < token.size(); ++i) {
        if (civico_senza_parentesi(token[i].testo) && parola_piena(token[i - 1].testo)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> parole_escluse_indirizzo(std::span<const testo::TokenParola> token) {
    const auto civico = posizione_civico(token);
    if (!civico || *civico == 1) return std::nullopt;
    // Starts two tokens before the number, so the comma in "Via Motta, 1" closes no prefix. In
    // "Comune di Lugano, Piazza Riforma 1" the number is at 5 and the walk goes from 3 to the
    // comma at 2, giving 3. The comma nearest the street wins.
    for (std::size_t k = *civico - 1; k-- > 0;) {
        if (finisce_con_virgola(token[k].testo)) return k + 1;
    }
    return std::nullopt;
}

bool prefisso_impersonale(std::string_view testo) {
    std::size_t inizio = 0;
    while (inizio <= testo.size()) {
        auto fine = testo.find_first_of(",;", inizio);
        if (fine == std::string_view::npos) fine = testo.size();
        const auto segmento = testo::senza_spazi(testo.substr(inizio, fine - inizio));
        // Empty segments are skipped, so the comma that closes the prefix does no harm; one
        // segment that may name a person rejects the whole prefix.
        if (!segmento.empty() && !segmento_impersonale(segmento)) return false;
        inizio = fine + 1;
    }
    return true;
}

bool parola_ente(std::string_view parola) {
    const std::string w = testo::minuscolo(testo::pulisci_bordi(parola));
    const std::string_view v = w;
    if (in_elenco(testo::PAROLE_AUTORITA, v)) return true;
    // The length limits here and below ask for at least one byte before the ending, so a bare
    // "amt" or "polizei" passes only through PAROLE_AUTORITA.
    if (v.size() >= 4 && v.ends_with("amt")) return true;
    if (v.size() == 7 && v.substr(1) == "stelle") return true;
    if (v.size() >= 8 &&
        (v.ends_with("gericht") || v.ends_with("stelle") || v.ends_with("polizei")))
        return true;
    if (v.size() >= 11 && v.ends_with("verwaltung")) return true;
    // Sizes are in bytes: in UTF-8 "behörde" and "behoerde" are both eight long, so one limit
    // serves both.
    return v.size() > 8 && (v.ends_with("behörde") || v.ends_with("behoerde"));
}

bool parola_piena(std::string_view parola) {
    const auto pulita = testo::pulisci_bordi(parola);
    if (!ha_lettera(pulita)) return false;
    // A number with a letter suffix gets past the letter test, so house numbers are refused
    // separately.
    if (testo::numero_civico(pulita)) return false;
    return !in_elenco(ETICHETTE_NON_PIENE, testo::minuscolo(pulita));
}

}  // namespace velocarta::indirizzi
