/*
 * Finds a user's term by comparing its words, in sequence, with the tokens of each line. Both
 * sides are trimmed and lower-cased in the same way, but only the page side gets extra forms for
 * hyphens and elided articles. match_user_terms slides a window as long as the term over the
 * tokens and turns each full match into a finding with one box per token.
 */
#include "passaggi/termini_utente.hpp"

#include <algorithm>

#include "testo/geometria_righe.hpp"
#include "testo/motivi.hpp"
#include "testo/normalizza.hpp"
#include "testo/righe_testo.hpp"
#include "testo/unicode.hpp"

namespace velocarta::passaggi {

namespace {

constexpr std::size_t caratteri_minimi = 3;
// An elided article before the apostrophe has at most this many letters (aujourd'hui has 7).
constexpr std::size_t lettere_elisione = 7;

// Accepts the straight apostrophe and the curly one, U+2019.
bool apostrofo(char32_t c) {
    return c == U'\'' || c == U'\u2019';
}

// The word after an elided article (l'avvocato gives avvocato), or the text itself.
std::string_view senza_elisione(std::string_view minuscolo) {
    // Walks over the letters up to the apostrophe; any other character before it means there is no
    // article. For l'avvocato the loop stops with `lettere` 1 and `pos` on the apostrophe.
    std::size_t pos = 0;
    std::size_t lettere = 0;
    while (pos < minuscolo.size()) {
        std::size_t dopo = pos;
        const char32_t c = testo::prossimo_carattere(minuscolo, dopo);
        if (apostrofo(c)) break;
        if (!testo::e_alfabetico(c)) return minuscolo;
        ++lettere;
        pos = dopo;
    }
    // Leaves the text whole when it has no apostrophe, begins with one, or has more than seven
    // letters before it. With exactly seven, aujourd'hui gives hui.
    if (pos >= minuscolo.size() || lettere == 0 || lettere > lettere_elisione) return minuscolo;
    testo::prossimo_carattere(minuscolo, pos);  // the apostrophe
    const std::string_view resto = minuscolo.substr(pos);
    if (resto.empty()) return minuscolo;
    std::size_t primo = 0;
    // The rest must begin with a letter, so l'8 stays as it is.
    return testo::e_alfabetico(testo::prossimo_carattere(resto, primo)) ? resto : minuscolo;
}

// The text l'abc-def yields itself, abc-def, and the hyphen parts l'abc, abc and def. A term word
// equal to any one of these matches the token.
std::vector<std::string> forme_di(const std::string& minuscolo) {
    std::vector<std::string> forme{minuscolo};
    // Without an elision both entries are the same text and its parts are added twice; the removal
    // of repeats below takes care of that.
    for (const std::string_view s : {std::string_view(minuscolo), senza_elisione(minuscolo)}) {
        if (s != minuscolo) forme.emplace_back(s);
        if (s.find('-') == std::string_view::npos) continue;
        for (const auto parte : testo::dividi_su_carattere(s, U'-')) {
            const auto pulita = testo::pulisci_bordi(parte);
            if (!pulita.empty()) forme.emplace_back(pulita);
        }
    }
    // The sort has to come before unique, which drops only neighbouring repeats, and the binary
    // search in match_user_terms relies on the same order.
    std::ranges::sort(forme);
    const auto doppi = std::ranges::unique(forme);
    forme.erase(doppi.begin(), doppi.end());
    return forme;
}

// Joins the matched tokens twice: once as the page spells them, once trimmed and lower-cased. The
// normalized text comes from the page, so it can be longer than the term, for instance when only
// part of a hyphenated word was asked for.
testo::Entita trovato(std::span<const FormeToken> abbinati, std::uint32_t pagina, bool visibile,
                      const testo::Uuid& search_id) {
    std::vector<testo::DocumentRect> riquadri;
    std::string testo_trovato;
    std::string normalizzato;
    for (const auto& token : abbinati) {
        riquadri.push_back(token.riquadro);
        if (!testo_trovato.empty()) {
            testo_trovato.push_back(' ');
            normalizzato.push_back(' ');
        }
        testo_trovato += token.testo;
        normalizzato += token.minuscolo;
    }
    std::string motivo(testo::testo_motivo("cerca_utente"));
    if (!visibile) motivo += testo::testo_motivo("invisibile");
    return testo::nuova_entita(testo::TipoEntita::cercato_da_te(search_id), pagina,
                               std::move(riquadri), std::move(testo_trovato),
                               std::move(normalizzato), "oscura_ovunque", std::move(motivo), 1.0F,
                               visibile);
}

}  // namespace

std::vector<std::string> parole_termine(std::string_view termine) {
    std::vector<std::string> parole;
    for (const auto parte : testo::dividi_parole(termine)) {
        // The same trimming and lower-casing as for page tokens in forme_parole_riga; the two must
        // stay alike or equal words would stop matching.
        auto parola = testo::minuscolo(testo::pulisci_bordi(parte));
        if (!parola.empty()) parole.push_back(std::move(parola));
    }
    return parole;
}

std::string termine_normalizzato(std::string_view termine) {
    std::string normalizzato;
    for (const auto& parola : parole_termine(termine)) {
        if (!normalizzato.empty()) normalizzato.push_back(' ');
        normalizzato += parola;
    }
    return normalizzato;
}

bool conta_caratteri(std::string_view testo) {
    std::size_t visibili = 0;
    // Stops at the third visible character, so a long text is not read to its end.
    for (std::size_t pos = 0; pos < testo.size() && visibili < caratteri_minimi;) {
        if (!testo::e_spazio_bianco(testo::prossimo_carattere(testo, pos))) ++visibili;
    }
    return visibili >= caratteri_minimi;
}

std::vector<FormeToken> forme_parole_riga(std::span<const testo::ParolaPagina* const> parole) {
    std::vector<FormeToken> forme;
    for (const auto* parola : parole) {
        const auto pezzi = testo::dividi_parole(parola->testo);
        for (std::size_t j = 0; j < pezzi.size(); ++j) {
            FormeToken token;
            token.testo = std::string(pezzi[j]);
            // A token left empty by the trimming is kept and holds its place in the line. Term
            // words are never empty, so it matches none of them and interrupts a longer term.
            token.minuscolo = testo::minuscolo(testo::pulisci_bordi(pezzi[j]));
            token.forme = forme_di(token.minuscolo);
            // A word with fewer piece boxes than tokens lends its own box to the rest.
            token.riquadro =
                j < parola->riquadri_pezzi.size() ? parola->riquadri_pezzi[j] : parola->riquadro;
            forme.push_back(std::move(token));
        }
    }
    return forme;
}

std::vector<testo::Entita> match_user_terms(std::span<const testo::ParolaPagina> parole,
                                            std::string_view termine,
                                            const testo::Uuid& search_id) {
    const auto cercate = parole_termine(termine);
    const std::size_t k = cercate.size();
    std::vector<testo::Entita> trovati;
    // A term without usable words would otherwise match at every position, since an empty
    // comparison succeeds.
    if (k == 0) return trovati;
    for (const auto& riga : testo::costruisci_righe(parole)) {
        const auto token = forme_parole_riga(riga.parole);
        if (token.size() < k) continue;
        // Decided once for the whole line: one visible word makes every match in it visible.
        const bool visibile = std::ranges::any_of(
            riga.parole, [](const testo::ParolaPagina* p) { return p->visibile; });
        // The sum avoids an unsigned subtraction. With 5 tokens and a term of 2 words the starts
        // are 0 to 3. Moving by one token lets matches overlap: the term "a a" is found twice in
        // "a a a".
        for (std::size_t s = 0; s + k <= token.size(); ++s) {
            bool uguale = true;
            // Each word may match through a different form of its token; the first mismatch ends
            // the comparison.
            for (std::size_t j = 0; j < k && uguale; ++j)
                uguale = std::ranges::binary_search(token[s + j].forme, cercate[j]);
            if (!uguale) continue;
            trovati.push_back(trovato(std::span(token).subspan(s, k), testo::pagina_riga(riga),
                                      visibile, search_id));
        }
    }
    return trovati;
}

}  // namespace velocarta::passaggi
