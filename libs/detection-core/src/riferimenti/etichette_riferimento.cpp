/*
 * Finds the longest reference label that begins at a record by comparing whole normalised words.
 * The table rows are split once into an index keyed by first word; cerca_etichetta looks the
 * record up there, keeps the longest row that fits, then lets the land-register form replace it if
 * that covers more records. Sub-kind and rule bits are returned with the length, and forma_valore
 * takes those bits as the rules for the value. Filler words are judged separately, from the
 * sub-kind and the word.
 */
#include "riferimenti/etichette_riferimento.hpp"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "riferimenti/sottotipi.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::riferimenti {

namespace {

constexpr std::array<std::string_view, 17> RIEMPITIVE{
    "",   "#", "-", ":",   "n",   "nr",     "no",     "id",     "n°",
    "nº", "–", "—", "num", "inc", "nummer", "numero", "numéro",
};
constexpr std::array<std::string_view, 4> RIEMPITIVE_CONTO{"/", "konto", "compte", "conto"};
constexpr std::array<std::string_view, 2> RIEMPITIVE_FONDO{"rf", "base"};

// The land-register form: "grundbuch" or "gb", one to three place words, then "nr".
constexpr std::size_t PAROLE_LUOGO_MASSIME = 3;
// Counted in characters, not bytes. "nr" is too short to pass as a place, so "GB Nr." with no
// place between is not a land-register form.
constexpr std::size_t LETTERE_LUOGO_MINIME = 3;

// The longest label has five words (numéro du commandement de payer).
constexpr std::size_t PAROLE_MASSIME = 5;

constexpr std::size_t conta_parole(std::string_view testo) {
    return static_cast<std::size_t>(std::ranges::count(testo, ' ')) + 1;
}
// The index builder writes one word per slot of a fixed array without a bounds check, so a longer
// label has to stop the build here.
static_assert(std::ranges::all_of(ETICHETTE_RIFERIMENTO, [](const EtichettaRiferimento& riga) {
    return conta_parole(riga.testo) <= PAROLE_MASSIME;
}));

// A row read as the normalised words it must match.
struct RigaScomposta {
    std::array<std::string_view, PAROLE_MASSIME> parole{};
    std::size_t n = 0;
    const EtichettaRiferimento* etichetta = nullptr;
};

using IndiceEtichette = std::unordered_map<std::string_view, std::vector<RigaScomposta>,
                                           testo::HashTesto, std::equal_to<>>;

// The rows by their first word, each list in table order: a record is compared only with the
// rows that can begin at it. Built at first use and shared read-only.
const IndiceEtichette& indice_etichette() {
    static const IndiceEtichette indice = [] {
        IndiceEtichette costruito;
        for (const auto& riga : ETICHETTE_RIFERIMENTO) {
            RigaScomposta scomposta;
            scomposta.etichetta = &riga;
            // Trailing periods are dropped, so "z.g. + z.l. nr" is stored as "z.g", "+", "z.l",
            // "nr" and has to equal the records' normalised texts in that form.
            for (const auto parola : testo::dividi_su_carattere(riga.testo, U' '))
                scomposta.parole[scomposta.n++] = testo::senza_punti_finali(parola);
            costruito[scomposta.parole[0]].push_back(scomposta);
        }
        return costruito;
    }();
    return indice;
}

bool corrisponde(const RigaScomposta& riga, std::span<const TokenRiferimento* const> token,
                 std::size_t inizio) {
    if (inizio + riga.n > token.size()) return false;
    // Word 0 is the key the row was found under, so comparison starts at word 1.
    for (std::size_t i = 1; i < riga.n; ++i) {
        if (token[inizio + i]->normalizzato != riga.parole[i]) return false;
    }
    return true;
}

bool parola_di_lettere(std::string_view testo) {
    if (testo::conta_caratteri(testo) < LETTERE_LUOGO_MINIME) return false;
    for (std::size_t pos = 0; pos < testo.size();) {
        if (!testo::e_alfabetico(testo::prossimo_carattere(testo, pos))) return false;
    }
    return true;
}

// "Grundbuch Bern Nr.", "GB Muri bei Bern Nr.": the records covered, or 0.
std::size_t etichetta_grundbuch(std::span<const TokenRiferimento* const> token,
                                std::size_t inizio) {
    const std::string_view primo = token[inizio]->normalizzato;
    if (primo != "grundbuch" && primo != "gb") return 0;
    for (std::size_t luogo = 1; luogo <= PAROLE_LUOGO_MASSIME; ++luogo) {
        const std::size_t ultima = inizio + luogo;
        if (ultima >= token.size() || !parola_di_lettere(token[ultima]->normalizzato)) return 0;
        // For "GB Muri bei Bern Nr." the third round finds "nr" behind "bern" and returns 3 + 2 =
        // 5: the place words plus the opening word and "nr". A fourth place word ends the loop
        // with 0.
        if (ultima + 1 < token.size() && token[ultima + 1]->normalizzato == "nr") return luogo + 2;
    }
    return 0;
}

}  // namespace

EtichettaTrovata cerca_etichetta(std::span<const TokenRiferimento* const> token,
                                 std::size_t inizio) {
    EtichettaTrovata trovata;
    if (inizio >= token.size()) return trovata;
    const auto righe = indice_etichette().find(std::string_view(token[inizio]->normalizzato));
    if (righe != indice_etichette().end()) {
        for (const auto& riga : righe->second) {
            // The test is "not longer", so the first row of a given length stays and table order
            // settles ties. "fondo" gives 1, then "fondo base" replaces it with 2 when the next
            // record is "base".
            if (riga.n <= trovata.lunghezza || !corrisponde(riga, token, inizio)) continue;
            // Short capital labels (DG, M.M., PART) are ordinary words when written in lower
            // case.
            const std::uint16_t regole = riga.etichetta->regole;
            // Case is read from the original text of the first record. A refusal skips this row
            // alone; another row may still match.
            if ((regole & (regola::maiuscola | regola::maiuscola_non_elenco)) != 0 &&
                testo::ha_minuscola(token[inizio]->testo))
                continue;
            trovata = {riga.n, riga.etichetta->tipo, regole};
        }
    }
    const std::size_t grundbuch = etichetta_grundbuch(token, inizio);
    if (grundbuch > trovata.lunghezza) trovata = {grundbuch, TIPO_FONDO, regola::elenco};
    return trovata;
}

bool parola_riempitiva(std::uint8_t tipo, std::string_view testo) {
    if (testo::in_elenco(RIEMPITIVE, testo)) return true;
    if (tipo == TIPO_CONTO) return testo::in_elenco(RIEMPITIVE_CONTO, testo);
    if (tipo == TIPO_FONDO) return testo::in_elenco(RIEMPITIVE_FONDO, testo);
    return false;
}

// The sub-kind is cast because an 8-bit integer would print as a character; std::dec undoes the
// lasting effect of std::hex on the stream.
void PrintTo(const EtichettaTrovata& etichetta, std::ostream* os) {
    *os << "EtichettaTrovata{lunghezza=" << etichetta.lunghezza
        << " tipo=" << static_cast<int>(etichetta.tipo) << " regole=0x" << std::hex
        << etichetta.regole << std::dec << "}";
}

}  // namespace velocarta::riferimenti
