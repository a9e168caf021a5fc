/*
 * Works out how far a place name reaches over the tokens of a line, always as indices or counts of
 * tokens. One scan, tratto_localita, walks the words, connectors and slashes and returns a
 * half-open range with a verdict; the list reader and the variant reader both build on it. The two
 * continuation readers look instead at tokens sharing one page word, matched by indice_parola, and
 * return how many more to take, 0 meaning none. Nothing is kept between calls: registra_localita
 * appends to the caller's vector, which the repetition search later compares with the page's
 * tokens.
 */
#include "indirizzi/lettori_localita.hpp"

#include <algorithm>
#include <array>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "localita/cerca_localita_mappa.hpp"
#include "localita/localita.hpp"
#include "localita/normalizza_localita.hpp"
#include "localita/sigle_cantoni.hpp"
#include "localita/tabelle.hpp"
#include "nomi/parole_nome.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

namespace {

constexpr std::size_t candidati_massimi = 3;
constexpr std::size_t connettori_massimi = 2;
constexpr std::size_t localita_in_elenco_massime = 4;
// Words of one page word looked up in the locality map after a connector.
constexpr std::size_t parole_mappa_massime = 4;

constexpr std::array<std::string_view, 20> PAROLE_COLLEGAMENTO{
    "am",  "im",  "an",  "ob",  "de",  "la",  "le",  "di",  "du",   "en",
    "der", "bei", "sur", "les", "del", "sul", "des", "dem", "sous", "della",
};
// The connectors after which the next word of the same page word goes on the locality
// ("Affoltern am" + "Albis" written as one word).
constexpr std::array<std::string_view, 14> CONNETTORI_IN_PAROLA{
    "am", "im", "an", "ob", "de", "la", "le", "di", "du", "en", "der", "dem", "sous", "della",
};
// Words for "and" between the places of a list.
constexpr std::array<std::string_view, 5> CONGIUNZIONI{"e", "y", "et", "ed", "und"};
// Signs that join two names of one locality inside a word: Lugano-Paradiso, Biel/Bienne.
constexpr std::array<std::string_view, 3> TRATTINI{"-", "/", "\u2013"};

bool non_localita(std::string_view token) {
    return in_elenco(PAROLE_NON_LOCALITA, testo::pulisci_bordi_stretto(token));
}

// The bare name of places in several cantons, stored with one canton code: Buchs gives buchssg.
bool nome_con_cantone(std::string_view parola) {
    std::string nome = localita::normalizza_localita(parola);
    if (nome.empty()) return false;
    // The same buffer serves each canton code: cutting it back to the bare length drops the code
    // tried before, so buchs becomes buchssg and never carries two codes. The binary search relies
    // on NOMI_LOCALITA being sorted.
    const std::size_t base = nome.size();
    return std::ranges::any_of(SIGLE_CANTONI_MINUSCOLE, [&](std::string_view sigla) {
        nome.resize(base);
        nome += sigla;
        return std::ranges::binary_search(localita::NOMI_LOCALITA, std::string_view(nome));
    });
}

// Only a word that is a common noun or a listed non-locality word has to be confirmed as a known
// place; any other word is accepted without a lookup.
EsitoTratto esito_parola_sola(std::string_view parola) {
    if (!nomi::parola_non_nome(parola) && !non_localita(parola)) return EsitoTratto::trovato;
    if (localita::localita_nota(parola) || nome_con_cantone(parola)) return EsitoTratto::trovato;
    return EsitoTratto::dubbio;
}

}  // namespace

bool parola_collegamento(std::string_view token) {
    const auto pulita = testo::pulisci_bordi(token);
    // The comma is tested on the raw token: a connector with a comma after it closes a phrase and
    // cannot lead on to another name.
    if (!inizia_minuscola(pulita) || finisce_con_virgola(token)) return false;
    return in_elenco(PAROLE_COLLEGAMENTO, testo::pulisci_bordi_stretto(token));
}

TrattoLocalita tratto_localita(Parole parole, Token token, std::size_t inizio) {
    std::size_t candidati = 0;
    std::size_t connettori = 0;
    // Moves only when a locality word is accepted, so a connector or slash that has been stepped
    // over never ends the run. For "Affoltern am Albis" it goes from inizio + 1 to inizio + 3,
    // with two candidates and one connector.
    std::size_t fine = inizio;
    std::size_t k = inizio;
    const auto candidata_dopo = [&](std::size_t j) {
        return j + 1 < token.size() && candidata_localita(token[j + 1].testo);
    };
    while (k < token.size()) {
        if (k > inizio && salto_tra_token(parole, token, k - 1, k)) break;
        const std::string_view t = token[k].testo;
        if (!candidata_localita(t)) {
            // Biel / Bienne.
            if (t == "/" && (candidati == 1 || candidati == 2) && candidata_dopo(k)) {
                // The slash does not use up a connector. The cell gap between it and the next name
                // is tested at the top of the next turn.
                ++k;
                continue;
            }
            // Affoltern am Albis.
            if (k > inizio && candidati < candidati_massimi && connettori < connettori_massimi &&
                parola_collegamento(t) && candidata_dopo(k) &&
                !salto_tra_token(parole, token, k, k + 1)) {
                ++connettori;
                ++k;
                continue;
            }
            break;
        }
        if (candidati == candidati_massimi) break;
        ++candidati;
        fine = k + 1;
        // St. Gallen goes on after an abbreviation; a full stop after a longer word ends it.
        if (t.ends_with('.') && testo::conta_caratteri(testo::pulisci_bordi(t)) > 3) break;
        // The word with the comma is already inside the run, so elenco_localita can find that
        // comma at fine - 1 and go on with the next place.
        if (finisce_con_virgola(t)) break;
        ++k;
    }
    if (candidati == 0) return {inizio, inizio, EsitoTratto::nessuno};
    // Two or more locality words count as found without a look at the word lists; only a run of
    // one word is judged by esito_parola_sola.
    if (candidati > 1) return {inizio, fine, EsitoTratto::trovato};
    return {inizio, fine, esito_parola_sola(token[fine - 1].testo)};
}

std::vector<TrattoLocalita> elenco_localita(Parole parole, Token token, std::size_t posizione) {
    std::vector<TrattoLocalita> tratti;
    std::size_t b = posizione;
    while (tratti.size() < localita_in_elenco_massime) {
        std::size_t inizio = 0;
        // The comma belongs to the token before b, so the next run starts at b itself, while a
        // word for "and" is a token of its own and is skipped. With the tokens "Lugano", "e",
        // "Bellinzona,", "Locarno" and posizione 1, the runs are [2, 3) and [3, 4).
        if (b >= 1 && b - 1 < token.size() && finisce_con_virgola(token[b - 1].testo)) {
            inizio = b;
        } else if (b < token.size() &&
                   in_elenco(CONGIUNZIONI, testo::pulisci_bordi_stretto(token[b].testo))) {
            inizio = b + 1;
        } else {
            break;
        }
        if (inizio >= 1 && salto_tra_token(parole, token, inizio - 1, inizio)) break;
        const auto tratto = tratto_localita(parole, token, inizio);
        if (tratto.esito == EsitoTratto::nessuno) break;
        // A doubtful run is kept too, so callers have to read esito. Each stored run holds at
        // least one token, which makes b advance on every turn.
        tratti.push_back(tratto);
        b = tratto.fine;
    }
    return tratti;
}

std::optional<std::size_t> localita_variante(Parole parole, Token token, std::size_t inizio) {
    if (inizio >= token.size()) return std::nullopt;
    const auto tratto = tratto_localita(parole, token, inizio);
    if (tratto.esito != EsitoTratto::trovato) return std::nullopt;
    // The first word alone must have three letters, so a run that opens with "St." gives no
    // variant.
    if (conta_lettere(testo::pulisci_bordi(token[inizio].testo)) < 3) return std::nullopt;
    std::size_t fine = tratto.fine;
    // A run of several words was accepted without the list of non-locality words, so they are
    // looked for here and the run is cut before the first. If that is the opening word, nothing is
    // left; otherwise connectors left hanging at the cut are dropped as well.
    for (std::size_t k = inizio; k < tratto.fine; ++k) {
        if (non_localita(token[k].testo)) {
            fine = k;
            break;
        }
    }
    if (fine == inizio) return std::nullopt;
    while (fine - inizio > 1 && parola_collegamento(token[fine - 1].testo)) --fine;
    // A canton code is added only to an uncut run, since after a cut the next token is the listed
    // word itself.
    if (fine == tratto.fine && !finisce_con_virgola(token[fine - 1].testo) && fine < token.size() &&
        cantone_adiacente(parole, token, fine, token[fine].testo))
        ++fine;
    return fine;
}

bool localita_nei_token(Token token, std::size_t n) {
    if (n == 0 || n > token.size()) return false;
    std::string unite(token[0].testo);
    for (std::size_t i = 1; i < n; ++i) {
        unite.push_back(' ');
        unite += token[i].testo;
    }
    return localita::e_localita(unite);
}

bool cantone_adiacente(Parole parole, Token token, std::size_t posizione, std::string_view testo) {
    if (!localita::sigla_cantone(testo::pulisci_bordi(testo))) return false;
    // At position 0 there is no earlier token to measure a gap from, and posizione - 1 would wrap
    // round.
    return !(posizione >= 1 && salto_tra_token(parole, token, posizione - 1, posizione));
}

std::size_t estensione_localita(Parole parole, Token token, std::size_t posizione) {
    if (posizione == 0 || posizione >= token.size()) return 0;
    if (finisce_con_virgola(token[posizione - 1].testo)) return 0;
    const std::size_t parola = token[posizione - 1].indice_parola;
    const auto stessa = [&](std::size_t k) {
        return k < token.size() && token[k].indice_parola == parola;
    };
    // Stays at posizione unless the map confirms a name after the connector, so an unconfirmed
    // connector is left out too. With "am" at posizione and "Albis" confirmed as one word, k
    // becomes posizione + 2.
    std::size_t k = posizione;
    if (stessa(k) && parola_collegamento(token[k].testo)) {
        std::size_t nome = k + 1;
        if (stessa(nome) && parola_collegamento(token[nome].testo)) ++nome;  // de la, sur le
        if (stessa(nome) && candidata_localita(token[nome].testo)) {
            std::array<std::string_view, parole_mappa_massime> testi{};
            std::size_t n = 0;
            while (n < parole_mappa_massime && stessa(nome + n)) {
                testi[n] = token[nome + n].testo;
                ++n;
            }
            const std::size_t trovate =
                localita::cerca_localita_mappa(std::span(testi).first(n), n);
            if (trovate > 0) k = nome + trovate;
        }
    }
    // A district number written with the locality: "Zürich 1", "Bern 22,".
    if (stessa(k) && !salto_tra_token(parole, token, k - 1, k)) {
        const auto numero = senza_finali(token[k].testo, U",;");
        // One or two ASCII digits only, which keeps a four-digit postcode such as 8004 out.
        const bool cifre = !numero.empty() && numero.size() <= 2 &&
                           std::ranges::all_of(numero, [](char c) { return c >= '0' && c <= '9'; });
        // The number must close its cell by a comma, the end of the line or a gap, so the 22 in
        // "Bern 22 Personen" is not taken as a district.
        const bool chiuso = finisce_con_virgola(token[k].testo) || k + 1 == token.size() ||
                            salto_tra_token(parole, token, k, k + 1);
        if (cifre && chiuso) ++k;
    }
    return k - posizione;
}

std::size_t collegamento_localita(Token token, std::size_t posizione) {
    if (posizione == 0 || posizione > token.size()) return 0;
    if (finisce_con_virgola(token[posizione - 1].testo)) return 0;
    const std::size_t parola = token[posizione - 1].indice_parola;
    const auto stessa = [&](std::size_t k) {
        return k < token.size() && token[k].indice_parola == parola;
    };
    const auto candidata = [&](std::size_t k) {
        return stessa(k) && candidata_localita(token[k].testo);
    };
    std::size_t k = posizione;
    // Looks back at the last token already taken: if the locality so far ends in a connector, the
    // next name in the page word completes it.
    if (in_elenco(CONNETTORI_IN_PAROLA, testo::pulisci_bordi_stretto(token[k - 1].testo)) &&
        candidata(k))
        ++k;
    // The sign must be a whole token with a name after it, and both are taken together: for
    // "Biel", "/", "Bienne" with posizione at the slash, the result is 2. One more name may follow
    // unless a comma closes the second.
    if (stessa(k) && in_elenco(TRATTINI, token[k].testo) && candidata(k + 1)) {
        k += 2;
        if (!finisce_con_virgola(token[k - 1].testo) && candidata(k)) ++k;
    }
    if (stessa(k)) {
        // A name in brackets, "(Bienne)"; a bracketed canton code of two letters is not one.
        const auto v = senza_finali(token[k].testo, U",.;");
        // The size test comes first because front() and back() need a non-empty view.
        if (v.size() >= 2 && v.front() == '(' && v.back() == ')' && !ha_cifra_ascii(v) &&
            conta_lettere(v) > 2)
            ++k;
    }
    return k - posizione;
}

void registra_localita(std::vector<LocalitaForte>& localita, Parole parole, Token token,
                       std::size_t da, std::size_t a) {
    if (da >= a || a > token.size()) return;
    while (a > da && !ha_alfanumerico(token[a - 1].testo)) --a;
    // Runs after the trailing signs are gone, so a code followed by a separate sign is still
    // found. At most one code is removed.
    if (a > da && localita::sigla_cantone(testo::pulisci_bordi(token[a - 1].testo))) --a;
    if (a == da) return;
    LocalitaForte nuova;
    nuova.pagina = parole.empty() ? 0 : parole.front()->pagina;
    for (std::size_t k = da; k < a; ++k) {
        // Must stay the same trimming and lower-casing as the repetition search applies to page
        // tokens, because the two are compared word for word.
        auto parola = testo::minuscolo(testo::pulisci_bordi(token[k].testo));
        // A token inside the range that trims to nothing abandons the whole locality; nothing has
        // been stored yet at this point.
        if (parola.empty()) return;
        nuova.parole.push_back(std::move(parola));
    }
    if (std::ranges::find(localita, nuova) != localita.end()) return;
    localita.push_back(std::move(nuova));
}

}  // namespace velocarta::indirizzi
