/*
 * Tests the table of reference labels and the two lookups that use it. cerca_etichetta starts at a
 * token and returns the length, sub-kind and rule bits of the longest label found there, or a
 * default value when there is none. parola_riempitiva decides whether a word is filler for a given
 * sub-kind. The table is checked as a whole, for its grouping and for every row being reachable,
 * and then single labels are tried in the spellings found on pages.
 */
#include "riferimenti/etichette_riferimento.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_prova.hpp"
#include "riferimenti/sottotipi.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::riferimenti {
namespace {

EtichettaTrovata trovata(std::size_t lunghezza, std::uint8_t tipo, std::uint16_t regole) {
    return {lunghezza, tipo, regole};
}

TEST(EtichetteRiferimento, GroupedBySubKind) {
    for (std::size_t i = 0; i < ETICHETTE_RIFERIMENTO.size(); ++i) {
        // The rows stand in three blocks: 0 to 105, 106 to 144 and from 145 on. Adding or removing
        // a row in one of the first two blocks moves these limits, which must then be changed
        // here.
        const std::uint8_t atteso = i < 106 ? TIPO_PRATICA : i < 145 ? TIPO_FONDO : TIPO_CONTO;
        EXPECT_EQ(ETICHETTE_RIFERIMENTO[i].tipo, atteso) << ETICHETTE_RIFERIMENTO[i].testo;
    }
}

// Every row can be met on a page: its words, written in capitals, find a label of the row's
// length and sub-kind (an earlier row of the same words may be the one found).
TEST(EtichetteRiferimento, EveryRowMatchesItsOwnWords) {
    for (const auto& riga : ETICHETTE_RIFERIMENTO) {
        std::vector<TokenRiferimento> record;
        for (const auto parola : testo::dividi_su_carattere(riga.testo, U' ')) {
            // Capitals let labels that are accepted only in that form match along with the others:
            // "DG" is a label, "Dg" is not.
            const std::string scritta = testo::maiuscolo(parola);
            record.push_back({scritta, normalizza_token(scritta), 0, 0, 0});
        }
        std::vector<const TokenRiferimento*> puntatori;
        // The pointers are taken only once record is complete, because a push_back can reallocate
        // the vector and leave earlier pointers dangling.
        for (const auto& r : record) puntatori.push_back(&r);
        const auto e = cerca_etichetta(puntatori, 0);
        EXPECT_EQ(e.lunghezza, record.size()) << riga.testo;
        EXPECT_EQ(e.tipo, riga.tipo) << riga.testo;
    }
}

// The longest match wins: "Z.G. + Z.L. Nr." gives 4, without "Nr." 3, and "Z.G." alone 1. A land
// register label takes one to three place words before "Nr.", so "GB Muri bei Bern Nr." has length
// 1 + 3 + 1 = 5. A fourth place word, a number or a word as short as "am" breaks it. A label cut
// short by the end of the list does not count.
TEST(CercaEtichetta, LongestRowAndItsRules) {
    struct Caso {
        RecordProva record;
        EtichettaTrovata atteso;
        std::string_view perche;
    };
    const EtichettaTrovata nessuna{};
    const Caso casi[] = {
        {{"Geschäfts-Nr.:", "123456"}, trovata(1, 0, 0), "one record, trailing punctuation"},
        {{"Geschäfts", "Nr", "123456"}, nessuna, "geschäfts alone is no label"},
        {{"N°", "du", "cas"}, trovata(3, 0, 0), "degree sign"},
        {{"Nº", "du", "cas"}, trovata(3, 0, 0), "masculine ordinal sign"},
        {{"N°", "du"}, nessuna, "a label cut by the end of the list"},
        {{"Z.G.", "+", "Z.L.", "Nr.", "123"}, trovata(4, 1, 0x0001), "longest of three rows"},
        {{"Z.G.", "+", "Z.L.", "123"}, trovata(3, 1, 0x0001), "without Nr."},
        {{"Z.G.", "123"}, trovata(1, 1, 0x0001), "alone"},
        {{"Z.L.", "Nr.", "5"}, trovata(2, 1, 0x0001), "two words"},
        {{"Ref.", "2021"}, trovata(1, 0, 0x0008), "abbreviation"},
        {{"Referenz-Nr."}, nessuna, "no such row"},
        {{"Referenznummer"}, trovata(1, 0, 0), "no bits"},
        {{"Grundstück", "Nr.", "12"}, trovata(2, 1, 0x0001), "two-word row before one-word"},
        {{"L'incarto"}, trovata(1, 0, 0), "elided article"},
        {{"numero", "dell’estratto"}, trovata(2, 0, 0), "typographic apostrophe"},
        {{"Dg", "12"}, nessuna, "capital label in lower case"},
        {{"DG", "12"}, trovata(1, 0, 0x0180), "capital label"},
        {{"M.M.", "12"}, trovata(1, 0, 0x0181), "capital with periods"},
        {{"PART", "1234"}, trovata(1, 1, 0x0221), "capital parcel label"},
        {{"Part", "1234"}, nessuna, "an ordinary word"},
        {{"Konto"}, trovata(1, 3, 0x0010), "account"},
        {{"UBS"}, trovata(1, 3, 0x0030), "bank name"},
        {{"Grundbuch", "Bern", "Nr.", "5"}, trovata(3, 1, 0x0001), "land register of a place"},
        {{"GB", "Muri", "bei", "Bern", "Nr.", "5"}, trovata(5, 1, 0x0001), "three place words"},
        {{"GB", "12", "Nr."}, nessuna, "a number is no place"},
        {{"GB", "am", "Nr."}, nessuna, "a place word has three letters"},
        {{"GB", "Ober", "Muri", "bei", "Bern", "Nr."}, nessuna, "four place words"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(cerca_etichetta(caso.record.da(), 0), caso.atteso) << caso.perche;

    const RecordProva dopo{"Fall", "Geschäfts-Nr."};
    EXPECT_EQ(cerca_etichetta(dopo.da(), 1), trovata(1, 0, 0)) << "at a start inside the list";
    // Index 2 equals the size of the list and must give the default result.
    EXPECT_EQ(cerca_etichetta(dopo.da(), 2), nessuna) << "start beyond the list";
}

// The same word can be filler for one sub-kind and not for another: "/" counts for accounts but
// not for case numbers, "rf" for TIPO_FONDO but not for the other two. Words are matched whole, so
// "nummer" is filler and "nummern" is not. An empty text counts as filler for TIPO_PRATICA.
TEST(ParolaRiempitiva, ShiftsBySubKind) {
    struct Caso {
        std::uint8_t tipo;
        std::string_view testo;
        bool riempitiva;
    };
    constexpr Caso casi[] = {
        {TIPO_PRATICA, "", true},         {TIPO_PRATICA, "nr", true},
        {TIPO_PRATICA, "n°", true},       {TIPO_PRATICA, "nº", true},
        {TIPO_PRATICA, "numéro", true},   {TIPO_PRATICA, "—", true},
        {TIPO_PRATICA, "/", false},       {TIPO_PRATICA, "konto", false},
        {TIPO_PRATICA, "rf", false},      {TIPO_CONTO, "/", true},
        {TIPO_CONTO, "compte", true},     {TIPO_CONTO, "rf", false},
        {TIPO_FONDO, "rf", true},         {TIPO_FONDO, "base", true},
        {TIPO_FONDO, "conto", false},     {TIPO_PRATICA, "nummer", true},
        {TIPO_PRATICA, "nummern", false},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(parola_riempitiva(caso.tipo, caso.testo), caso.riempitiva)
            << static_cast<int>(caso.tipo) << " " << caso.testo;
    }
}

}  // namespace
}  // namespace velocarta::riferimenti
