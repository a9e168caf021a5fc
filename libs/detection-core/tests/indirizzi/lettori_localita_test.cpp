/*
 * Tests the functions that read localities directly on one line, without running the whole address
 * detection. LineaProva supplies the words and tokens of the line, and the positions passed in and
 * returned count tokens, with the end of a range lying one past its last token. Several strings in
 * a case are separate page words, while one string with blanks inside is a single page word
 * holding several tokens. Many cases differ only in that, since some readers must not go beyond
 * the page word they started in.
 */
#include "indirizzi/lettori_localita.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "indirizzi/linea_prova.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::Parola;

// The result carries the start, the end and the outcome of the run. "Affoltern am Albis Tel." ends
// at 3, so tokens 0 to 2 are the locality and "Tel." is outside.
TEST(TrattoLocalita, RunsOfLocalityWords) {
    struct Caso {
        std::vector<Parola> riga;
        std::size_t fine;
        EsitoTratto esito;
        std::string_view perche;
    };
    // An end of 0 goes with nessuno: the run is empty and nothing was taken. The outcome dubbio
    // still has an end, because the word was read but no known place supports it.
    const Caso casi[] = {
        {{"Zürich"}, 1, EsitoTratto::trovato, "one known word"},
        {{"Affoltern", "am", "Albis", "Tel."}, 3, EsitoTratto::trovato, "a connector inside"},
        {{"St.", "Gallen"}, 2, EsitoTratto::trovato, "an abbreviation goes on"},
        {{"Lausanne,", "Switzerland"}, 1, EsitoTratto::trovato, "the comma ends the run"},
        {{"Biel", "/", "Bienne"}, 3, EsitoTratto::trovato, "a lone slash between two names"},
        {{"Mail"}, 1, EsitoTratto::dubbio, "a listed non-locality word, no known place"},
        {{"Au"}, 1, EsitoTratto::trovato, "non-locality word, but a place with its canton (Au SG)"},
        {{"zürich"}, 0, EsitoTratto::nessuno, "lower case"},
        {{"Muster", "Ober", "Unter", "Mitte"}, 3, EsitoTratto::trovato, "three words at most"},
        {{"Muster", Parola("Dorf").spazio(1.5)}, 1, EsitoTratto::trovato, "a cell boundary"},
        {{"Muster", "am"}, 1, EsitoTratto::trovato, "a connector needs a word after it"},
        {{"Musterdorf.", "Bern"}, 1, EsitoTratto::trovato, "a full stop after a longer word"},
    };
    for (const auto& caso : casi) {
        const LineaProva riga(caso.riga);
        const auto tratto = tratto_localita(riga.parole(), riga.token(), 0);
        // Start, end and outcome are compared together, so a right end with the wrong outcome also
        // fails.
        EXPECT_EQ(tratto, (TrattoLocalita{0, caso.fine, caso.esito})) << caso.perche;
    }
}

// Reading starts at token 1, just after the first locality, so "Lugano" itself is not in the
// result. The "e" is passed over and the comma sits on "Bellinzona,", which gives the ranges 2 to
// 3 and 3 to 4.
TEST(ElencoLocalita, PlacesAfterAndOrACommaUpToFour) {
    const LineaProva lista("Lugano e Bellinzona, Locarno");
    const auto tratti = elenco_localita(lista.parole(), lista.token(), 1);
    EXPECT_EQ(tratti, (std::vector<TrattoLocalita>{{2, 3, EsitoTratto::trovato},
                                                   {3, 4, EsitoTratto::trovato}}));
    const LineaProva senza("Lugano Bellinzona");
    EXPECT_TRUE(elenco_localita(senza.parole(), senza.token(), 1).empty()) << "no connector";
    // Five places follow "Aarau,", and the limit of four leaves out "Frick".
    const LineaProva cinque("Aarau, Baden, Chur, Davos, Emmen, Frick");
    EXPECT_EQ(elenco_localita(cinque.parole(), cinque.token(), 1).size(), 4U);
}

// The result is the end of the run, or no value when the words cannot be a locality. A word that
// does not fit ends the run if it comes later but rejects it if it comes first: "Unterdorf
// Postfach" gives 1, "Postfach Bern" gives nothing.
TEST(LocalitaVariante, UnconfirmedLocalityWordsAfterAPostcode) {
    struct Caso {
        std::vector<Parola> riga;
        std::optional<std::size_t> fine;
        std::string_view perche;
    };
    // "Au" is accepted by tratto_localita above but refused here, where nothing confirms the name
    // and three letters are the minimum.
    const Caso casi[] = {
        {{"Musterdorf", "Telefon"}, 1, "a label ends the run"},
        {{"Musterdorf", "TI"}, 2, "a canton code next to it"},
        {{"Musterdorf", Parola("TI").spazio(1.5)}, 1, "a canton code in another cell"},
        {{"Unterdorf", "Postfach"}, 1, "cut before a non-locality word"},
        {{"Postfach", "Bern"}, std::nullopt, "the first word is a non-locality word"},
        {{"Au"}, std::nullopt, "fewer than three letters"},
        {{"zürich"}, std::nullopt, "no run"},
    };
    for (const auto& caso : casi) {
        const LineaProva riga(caso.riga);
        EXPECT_EQ(localita_variante(riga.parole(), riga.token(), 0), caso.fine) << caso.perche;
    }
}

// A canton code counts only in capitals and only without a cell gap before it. The code at token 3
// is spelled like the one at token 1 and fails on its gap of 1.5 alone.
TEST(LocalitaReaders, CantonCodesAndKnownNames) {
    const LineaProva riga({"Lausanne", "VD", "vd", Parola("VD").spazio(1.5)});
    EXPECT_TRUE(cantone_adiacente(riga.parole(), riga.token(), 1, "VD"));
    EXPECT_FALSE(cantone_adiacente(riga.parole(), riga.token(), 2, "vd")) << "lower case";
    EXPECT_FALSE(cantone_adiacente(riga.parole(), riga.token(), 3, "VD")) << "another cell";

    // The second argument is the number of tokens that must form the name. "La" alone is not the
    // place, "La Chaux-de-Fonds" is, and asking for four tokens of a line of three gives false
    // instead of reading past the end.
    const LineaProva nomi("La Chaux-de-Fonds 2");
    EXPECT_TRUE(localita_nei_token(nomi.token(), 2));
    EXPECT_FALSE(localita_nei_token(nomi.token(), 1));
    EXPECT_FALSE(localita_nei_token(nomi.token(), 4)) << "fewer tokens";

    // The word must match exactly: a capital letter or an attached comma is enough to make it
    // fail.
    for (const std::string_view vero : {"am", "della", "sous"})
        EXPECT_TRUE(parola_collegamento(vero)) << vero;
    for (const std::string_view falso : {"Am", "am,", "und", ""})
        EXPECT_FALSE(parola_collegamento(falso)) << falso;
}

// The position is the token right after the locality, and the result is how many further tokens
// belong to it, with 0 for none. In "6900 Lugano sul Monte Carasso" reading starts at "sul" and
// takes three tokens.
TEST(EstensioneLocalita, WhatStillBelongsToTheLocalityInsideItsWord) {
    struct Caso {
        std::vector<Parola> riga;
        std::size_t posizione;
        std::size_t presi;
        std::string_view perche;
    };
    // A connector is taken only together with a known locality behind it, never alone. A number is
    // taken only when it ends the page word or carries a comma; in "8000 Zürich 1 Muster" it could
    // belong to the text that follows, so nothing is taken.
    const Caso casi[] = {
        {{"8000 Zürich bei Winterthur"}, 2, 2, "a connector and a further known locality"},
        {{"6900 Lugano sul Monte Carasso"}, 2, 3, "a locality of two words"},
        {{"6900 Lugano sul", "Monte Carasso"}, 2, 0, "the locality in another page word"},
        {{"1000 Lausanne 25"}, 2, 1, "a district number, the last token"},
        {{"8000 Zürich 1,", "Muster"}, 2, 1, "a district number closed by a comma"},
        {{"8000 Zürich 1 Muster"}, 2, 0, "a number followed by more text"},
        {{"8000 Zürich", "1"}, 2, 0, "a number of another word"},
        {{"8910 Affoltern am Musterberg"}, 2, 0, "no locality after the connector"},
        {{"8910 Affoltern,", "am Albis"}, 2, 0, "the locality closes with a comma"},
    };
    for (const auto& caso : casi) {
        const LineaProva riga(caso.riga);
        EXPECT_EQ(estensione_localita(riga.parole(), riga.token(), caso.posizione), caso.presi)
            << caso.perche;
    }
}

// Here too the result is a count of tokens, starting at token 1 behind the first name. The sign
// counts as well: "/ Bienne Nord" gives 3, while "(Bienne)" is one token and gives 1.
TEST(CollegamentoLocalita, ContinuationInsideOnePageWord) {
    struct Caso {
        std::vector<Parola> riga;
        std::size_t presi;
        std::string_view perche;
    };
    // A comma on the first name or the start of a new page word blocks the continuation, even when
    // a dash and a known name follow.
    const Caso casi[] = {
        {{"Lugano - Paradiso"}, 2, "a dash and another name in one word"},
        {{"Biel / Bienne Nord"}, 3, "a second name after the first"},
        {{"Biel (Bienne)"}, 1, "a name in brackets"},
        {{"Muster (BE)"}, 0, "a bracketed canton code"},
        {{"Muster", "- Paradiso"}, 0, "another page word"},
        {{"Muster, - Paradiso"}, 0, "the locality closes with a comma"},
    };
    for (const auto& caso : casi) {
        const LineaProva riga(caso.riga);
        EXPECT_EQ(collegamento_localita(riga.token(), 1), caso.presi) << caso.perche;
    }
}

// Both calls begin at "Lausanne" and differ only in whether the dash is included. The canton code
// and the sign are dropped and the name is stored in lower case, so the two ranges give the same
// key and a single entry.
TEST(RegistraLocalita, OncePerPageWithoutSignsAndCanton) {
    std::vector<LocalitaForte> localita;
    const LineaProva riga("Lausanne VD -");
    registra_localita(localita, riga.parole(), riga.token(), 0, 3);
    registra_localita(localita, riga.parole(), riga.token(), 0, 2);
    EXPECT_EQ(localita, (std::vector<LocalitaForte>{{0, {"lausanne"}}}));
    // Token 2 is the lone dash, and the range from 1 to 1 is empty. Neither leaves a name, so the
    // list must keep its one entry.
    registra_localita(localita, riga.parole(), riga.token(), 2, 3);
    registra_localita(localita, riga.parole(), riga.token(), 1, 1);
    EXPECT_EQ(localita.size(), 1U) << "signs only, and an empty range, record nothing";
}

}  // namespace
}  // namespace velocarta::indirizzi
