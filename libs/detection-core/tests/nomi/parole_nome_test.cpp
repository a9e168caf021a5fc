/*
 * Checks the word-level rules that decide whether a piece of text can belong to a person's name,
 * is a title, particle or initial, or labels a name field. Yes/no predicates share one table of
 * cases, and a single loop calls each through a function pointer. The functions that return text,
 * read several words or look at neighbouring tokens have their own tests. The last test looks
 * entries up in the word lists directly, without any predicate between.
 */
#include "nomi/parole_nome.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nomi/vocabolari_nome.hpp"

namespace velocarta::nomi {
namespace {

using Prova = bool (*)(std::string_view);

// One row of the table. The text members are views or pointers to string literals, which live for
// the whole program, so a row owns nothing.
struct Caso {
    // Printed on failure, since a function pointer alone would not tell which predicate the row
    // called.
    const char* nome_prova;
    Prova prova;
    std::string_view parola;
    bool atteso;
    std::string_view perche;
};

// Expands to two initialisers, the spelling of f and f itself, which fill nome_prova and prova in
// that order. The printed name therefore cannot drift from the function called, but the two
// members must stay adjacent and in this order in Caso.
#define PROVA(f) #f, f

TEST(ParoleNome, WordTests) {
    const Caso casi[] = {
        {PROVA(parola_nome), "Müller", true, "a capitalised surname"},
        {PROVA(parola_nome), "Müller:", false, "a colon makes it a label"},
        {PROVA(parola_nome), "Vermieter", false, "a role noun"},
        {PROVA(parola_nome), "Vereinbarungen", false, "an abstract-noun ending"},
        {PROVA(parola_nome), "Herr", false, "a title"},
        {PROVA(parola_nome), "AG", false, "an organisation word"},
        {PROVA(parola_nome), "Von", false, "lower-cased it is a particle"},
        {PROVA(parola_nome), "Adresse", false, "a form label"},
        {PROVA(parola_nome), "Rue", false, "a street-type word"},
        {PROVA(parola_maiuscola_nome), "D'Amico", true, "U+0027 may stand inside a name"},
        {PROVA(parola_maiuscola_nome), "D\u2019Amico", false, "U+2019 may not"},
        {PROVA(parola_maiuscola_nome), "l'Avvocato", true, "the elided article is dropped"},
        {PROVA(parola_maiuscola_nome), "Ph.", false, "an abbreviation of a first name"},
        {PROVA(parola_maiuscola_nome), "M", false, "one character"},
        {PROVA(parola_maiuscola_nome), "Meier2", false, "a digit"},
        {PROVA(parola_non_nome), "Gesell-", true, "a word broken at the line end"},
        {PROVA(parola_non_nome), "Hans-Peter", false, "hyphen, no list hit"},
        {PROVA(parola_non_nome), "Teilung", false, "fewer than 9 characters"},
        {PROVA(parola_non_nome), "Università", true, "9 characters ending in -ità"},
        {PROVA(parola_non_nome), "D'Alessandro", false, "a capital after the apostrophe"},
        {PROVA(parola_non_nome), "dall'Oglio", false, "a capital after the apostrophe"},
        {PROVA(parola_non_nome), "dell'avvocato", true, "an elided article before lower case"},
        {PROVA(parola_non_nome), "l\u2019ufficio", true, "the typographic apostrophe too"},
        {PROVA(parola_non_nome), "Durch", true, "a common word"},
        {PROVA(iniziale_nome), "H.-P.", true, "a double initial"},
        {PROVA(iniziale_nome), "J.M.,", true, "trailing comma removed first"},
        {PROVA(iniziale_nome), "\u00C9.", true, "an accented capital"},
        {PROVA(iniziale_nome), "Th.", true, "Th. passes"},
        {PROVA(iniziale_nome), "h.", false, "lower case"},
        {PROVA(iniziale_nome), "ABC.", false, "a part of three characters"},
        {PROVA(iniziale_nome), "Ch.", false, "only Ph. and Th. of the abbreviations"},
        {PROVA(iniziale_nome), "HP", false, "no final full stop"},
        {PROVA(iniziale_nome), "A.B.C.D.", false, "four letters"},
        {PROVA(titolo_cortesia), "M.", true, "written exactly"},
        {PROVA(titolo_cortesia), "Me", true, "written exactly"},
        {PROVA(titolo_cortesia), "m.", false, "m is not a title"},
        {PROVA(titolo_cortesia), "Dr.", true, "listed, with its full stop"},
        {PROVA(titolo_cortesia), "herr", false, "short and in lower case"},
        {PROVA(titolo_cortesia), "monsieur", true, "long forms pass in lower case"},
        {PROVA(titolo_cortesia), "Sig.ra", true, "listed with its inner full stop"},
        {PROVA(particella_in_minuscolo), "von", true, "a particle in lower case"},
        {PROVA(particella_in_minuscolo), "Von", false, "capitalised"},
        {PROVA(particella_in_minuscolo), "della,", true, "edge-trimmed first"},
        {PROVA(particella_minuscola), "\u00E0", true, "the two-byte à"},
        {PROVA(particella_minuscola), "z", false, "not a one-letter particle"},
        {PROVA(particella_minuscola), "und", true, "a common word"},
        {PROVA(parola_in_elenco), "Hans-Peter", true, "through its parts"},
        {PROVA(parola_in_elenco), "HANS", true, "capitals are lower-cased"},
        {PROVA(parola_in_elenco), "Al-Ma", false, "parts of two letters are never looked up"},
        {PROVA(parola_in_elenco), "d'Anna", true, "the elided article is dropped"},
    };
    for (const auto& caso : casi) {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row with
        // its call and its reason.
        EXPECT_EQ(caso.prova(caso.parola), caso.atteso)
            << caso.nome_prova << "(\"" << caso.parola << "\"): " << caso.perche;
    }
}

// The prefix goes only when it is short, in lower case and followed by a capital. When one of
// these fails, the word comes back whole, apostrophe included.
TEST(ParoleNome, TogliElisione) {
    // Two things are removed here, the article in front and the comma behind.
    EXPECT_EQ(togli_elisione("l'Avvocato,"), "Avvocato");
    EXPECT_EQ(togli_elisione("dell'Orto"), "Orto");
    EXPECT_EQ(togli_elisione("d\u2019Amico"), "Amico");
    EXPECT_EQ(togli_elisione("D'Amico"), "D'Amico") << "upper-case prefix";
    EXPECT_EQ(togli_elisione("l'avvocato"), "l'avvocato") << "lower case after the apostrophe";
    // The four letters of "dell" above are accepted as an article, the six of "quattr" are not.
    EXPECT_EQ(togli_elisione("quattr'Uno"), "quattr'Uno") << "six letters before the apostrophe";
}

// The question is whether the end of the word list forms a name label, so the order of the words
// matters and the last one must bring the colon.
TEST(ParoleNome, EtichettaCampoNome) {
    struct CasoEtichetta {
        std::vector<std::string_view> parole;
        bool atteso;
        std::string_view perche;
    };
    // Earlier words can confirm or spoil a label. "famille:" needs both words before it, so
    // swapping Nom for Mon two places back turns the answer to false. "Name:" passes alone but
    // fails after Firma, and the slash forms follow the same idea inside one word: Name/Vorname
    // passes, Firma/Name does not.
    const CasoEtichetta casi[] = {
        {{"Nom", "de", "famille:"}, true, "Nom de famille:"},
        {{"Mon", "de", "famille:"}, false, "famille needs nom de before it"},
        {{"Name", ":"}, true, "a lone colon labels the word before it"},
        {{":"}, false, "a lone colon and nothing before it"},
        {{"Name"}, false, "no colon"},
        {{"Firma:"}, false, "not a name label"},
        {{"Name:"}, true, "at the start of a line"},
        {{"Vorname:"}, true, "a part-name label"},
        {{"Cognome", "e", "nome:"}, true, "e before nome"},
        {{"Prénom", "et", "nom:"}, true, "folded"},
        {{"Firma", "Name:"}, false, "Firma is not allowed before Name"},
        {{"Name/Vorname:"}, true, "two labels in one word"},
        {{"Firma/Name:"}, false, "firma before name in one word"},
        {{"Nom/Prénom:"}, true, "the last part is a label"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(etichetta_campo_nome(caso.parole), caso.atteso) << caso.perche;
}

// The two numbers are a half-open token range. Only the token directly before it and the one
// directly after it count, not the tokens inside.
TEST(ParoleNome, ParolaOrganizzazioneLooksJustOutsideTheSpan) {
    const std::vector<testo::TokenParola> token{
        {"Studio", 0, 0}, {"Rossi", 1, 0}, {"e", 2, 0}, {"Bianchi", 3, 0}, {"SA", 4, 0}};
    EXPECT_TRUE(parola_organizzazione(token, 1, 2)) << "Studio before Rossi";
    EXPECT_TRUE(parola_organizzazione(token, 3, 4)) << "SA after Bianchi";
    // The range holds just "e". Studio and SA are in the line too, but each is two tokens away and
    // so has no effect.
    EXPECT_FALSE(parola_organizzazione(token, 2, 3)) << "neighbours Rossi and Bianchi";
    // Both organisation words are now inside the range, and there is no token on either side to
    // read.
    EXPECT_FALSE(parola_organizzazione(token, 0, 5)) << "nothing outside the whole line";
}

TEST(ParoleNome, SmallReaders) {
    const std::vector<std::string_view> parole{"Nom", "de", "Famille:"};
    // The second argument is the end of the words considered and the third how far to step back
    // from the last of them: 3 - 1 - 2 = 0 gives "Nom", returned in lower case. One step more
    // would fall before the start, hence nullopt in the next check.
    EXPECT_EQ(parola_precedente_piegata(parole, 3, 2), "nom");
    EXPECT_EQ(parola_precedente_piegata(parole, 3, 3), std::nullopt);
    EXPECT_EQ(nucleo_minuscolo("«Müller»,"), "müller");
    // A word made only of punctuation leaves an empty string, so callers must be ready for an
    // empty core.
    EXPECT_EQ(nucleo_minuscolo("--"), "");

    // This span is a cursor, not just a view of the list: fine_con_desinenza changes it. A search
    // that should cover the whole list needs a fresh span.
    std::span<const std::string_view> desinenze(DESINENZE_NOMI_COMUNI);
    EXPECT_TRUE(fine_con_desinenza(desinenze, "vereinbarung"));
    // Must stop the test here, because calling front() on an empty span is undefined behaviour.
    ASSERT_FALSE(desinenze.empty());
    EXPECT_EQ(desinenze.front(), "heit") << "left after the ending that matched (ung)";
    // The search resumes at "heit" rather than at the start. With no match it uses up the
    // remaining endings, which leaves the span empty.
    EXPECT_FALSE(fine_con_desinenza(desinenze, "meier"));
    EXPECT_TRUE(desinenze.empty());
}

// contiene takes the word as it stands, accents and inner full stops included. A caller has to
// lower-case first, or a capitalised word such as "Der" is missed.
TEST(ParoleNome, VocabulariesHoldTheirEntries) {
    EXPECT_TRUE(PAROLE_COMUNI.contiene("il"));
    EXPECT_TRUE(PAROLE_COMUNI.contiene("über"));
    EXPECT_TRUE(NOMI_DI_RUOLO.contiene("santé"));
    EXPECT_TRUE(PAROLE_ORGANIZZAZIONE.contiene("sàrl"));
    EXPECT_TRUE(TITOLI_CORTESIA.contiene("dott.ssa"));
    EXPECT_FALSE(PAROLE_COMUNI.contiene("Der")) << "entries are lower case";
}

}  // namespace
}  // namespace velocarta::nomi
