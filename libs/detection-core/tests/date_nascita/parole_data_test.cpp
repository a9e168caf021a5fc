/*
 * Checks the helpers that recognise the pieces of a date of birth from text alone, without pages
 * or positions. pulisci_parola_data trims and lower-cases a raw word, and the helpers for
 * triggers, articles, connectors and months are given words already in that form. Smaller tests
 * cover days, months, years and their printed masks; the last two cover complete numeric dates,
 * where those parts have to fit together.
 */
#include "date_nascita/parole_data.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velocarta::date_nascita {
namespace {

TEST(PulisciParolaData, TrimsQuotesAndPunctuationKeepsPeriodsAndLowersCase) {
    struct Caso {
        std::string_view testo;
        std::string_view atteso;
    };
    // Periods survive because later checks rely on them, for instance to accept "geb." or "3." as
    // a day. "Né(e)" loses its last bracket but keeps the inner one, which is why innesco_nascita
    // also has to know "né(e".
    constexpr Caso casi[] = {
        {"(Geburtsdatum:", "geburtsdatum"},
        {"«MÄRZ»", "märz"},
        {"\u201C12.03.1980.\u201D,", "12.03.1980."},  // the period stays
        {"[l'8]", "l'8"},                             // only edges are trimmed
        {"Né(e)", "né(e"},                            // the closing parenthesis is an edge
        {"\"';:", ""},
    };
    for (const auto& caso : casi) EXPECT_EQ(pulisci_parola_data(caso.testo), caso.atteso);
}

TEST(InnescoNascita, TriggersOfOneTwoThreeAndFiveWords) {
    struct Caso {
        std::vector<std::string_view> parole;
        // Whether a trigger starts the list and how many words it takes up; the empty braces in
        // the table stand for no trigger.
        Innesco atteso;
    };
    // The length tells the caller where to go on reading. "geboren am" gives 1 because "geboren"
    // is enough and the article is not part of it, while "née le" gives 2 because "née" alone is
    // no trigger. The article has to suit the language, so "née il" fails, and a phrase cut short,
    // such as "date et lieu de", does not count in part. An empty list must be accepted as well.
    const Caso casi[] = {
        {{"geburtsdatum"}, {true, 1}},
        {{"geburtsdatum/-ort"}, {true, 1}},
        {{"geburtsdatum/ort"}, {true, 1}},
        {{"geburtstag"}, {true, 1}},
        {{"geburtsdat."}, {true, 1}},
        {{"geburtsjahrgang"}, {true, 1}},
        {{"geb.-datum"}, {true, 1}},
        {{"geb-dat."}, {true, 1}},
        {{"geb"}, {true, 1}},
        {{"geb."}, {true, 1}},
        {{"geboren", "am"}, {true, 1}},
        {{"born"}, {true, 1}},
        {{"dob"}, {true, 1}},
        {{"d.o.b."}, {true, 1}},
        {{"birthdate"}, {true, 1}},
        {{"jahrgang"}, {true, 1}},
        {{"née", "le"}, {true, 2}},
        {{"né", "en"}, {true, 2}},
        {{"nee", "le"}, {true, 2}},
        {{"né(e)", "le"}, {true, 2}},
        {{"né(e", "le"}, {true, 2}},
        {{"nato", "il"}, {true, 2}},
        {{"nata", "nel"}, {true, 2}},
        {{"nato/a", "il"}, {true, 2}},
        {{"birth", "date"}, {true, 2}},
        {{"data", "nascita"}, {true, 2}},
        {{"date", "naissance"}, {true, 2}},
        {{"date", "de", "naissance"}, {true, 3}},
        {{"année", "de", "naiss."}, {true, 3}},
        {{"annee", "de", "naissance"}, {true, 3}},
        {{"data", "di", "nascita"}, {true, 3}},
        {{"anno", "di", "nascita"}, {true, 3}},
        {{"date", "of", "birth"}, {true, 3}},
        {{"year", "of", "birth"}, {true, 3}},
        {{"date", "et", "lieu", "de", "naissance"}, {true, 5}},
        // Not triggers.
        {{"née"}, {}},
        {{"nato", "a"}, {}},
        {{"née", "il"}, {}},
        {{"date", "et", "lieu", "de"}, {}},
        {{"date", "de", "mariage"}, {}},
        {{"geben"}, {}},
        {{"geburtsort"}, {}},
        {{"geburtsdatum/wohnort"}, {}},
        {{"date"}, {}},
        {{}, {}},
    };
    for (const auto& caso : casi) {
        std::string parole;
        for (const auto p : caso.parole) parole.append(p).append(" ");
        EXPECT_EQ(innesco_nascita(caso.parole), caso.atteso) << parole;
    }
}

TEST(ArticoloData, ArticlesAndElidedArticlesBeforeADigit) {
    // This list and the next are paired by index, so a word added here needs its answer at the
    // same place there. An elided article counts only with a digit right after it: "l'8" passes,
    // "l'an" and a bare "l'" do not.
    const std::vector<std::string_view> parole{"am",  "le",  "il",   "on", "den", "nel",
                                               "l'8", "l’8", "l'an", "la", "l'",  "der"};
    const std::vector<bool> atteso{true, true, true,  true,  true,  true,
                                   true, true, false, false, false, false};
    for (std::size_t i = 0; i < parole.size(); ++i)
        EXPECT_EQ(articolo_data(parole, i), atteso[i]) << parole[i];
    EXPECT_FALSE(articolo_data(parole, parole.size())) << "past the end";

    // The elision is removed under the same condition, a digit after the apostrophe, so "l'alba"
    // comes back unchanged.
    EXPECT_EQ(senza_elisione("l'8"), "8");
    EXPECT_EQ(senza_elisione("l\u201912"), "12");
    EXPECT_EQ(senza_elisione("l'alba"), "l'alba");
    EXPECT_EQ(senza_elisione("8"), "8");
}

TEST(ParolaDiRaccordo, EveryPartBetweenHyphensAndSlashesIsAConnector) {
    struct Caso {
        std::string_view parola;
        bool atteso;
    };
    // Empty parts are skipped, which lets "-ort" and "ort-" pass, but at least one real part is
    // needed, so "-", "/" and the empty word fail. One foreign part is enough to reject the whole:
    // "und/haus" fails because of "haus".
    constexpr Caso casi[] = {
        {"und/ort", true}, {"-ort", true},      {"geburtsort", true}, {"lieu/luogo", true},
        {"am", true},      {"ort-", true},      {"-", false},         {"/", false},
        {"", false},       {"und/haus", false}, {"bern", false},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(parola_di_raccordo(caso.parola), caso.atteso) << caso.parola;
}

TEST(GiornoDelMese, DaysWithOrdinalSuffixesAndTrailingPeriods) {
    // The value must lie between 1 and 31, with a leading zero, an ordinal ending or several
    // periods allowed.
    for (const std::string_view giorno : {"1", "1er", "1ᵉʳ", "1ère", "21st", "2nd", "3rd", "4th",
                                          "3.", "3..", "03", "31", "1º", "1°"})
        EXPECT_TRUE(giorno_del_mese(giorno)) << giorno;
    // An ending without a number, such as "er", is no day, and neither is a digit followed by a
    // letter that is no ordinal ending.
    for (const std::string_view altro : {"32", "0", "00", "123", "er", "st", "", ".", "1a", "3x"})
        EXPECT_FALSE(giorno_del_mese(altro)) << altro;
}

TEST(NomeMese, NamesAndAbbreviationsWithTrailingPeriods) {
    // nome_mese compares in lower case without converting: "März" passes here because it was
    // cleaned first, and fails as it stands in the list below.
    EXPECT_TRUE(nome_mese(pulisci_parola_data("März")));
    for (const std::string_view mese :
         {"märz", "mär", "sept.", "déc.", "jänner", "août", "dic", "settembre", "décembre", "may"})
        EXPECT_TRUE(nome_mese(mese)) << mese;
    // Names and abbreviations have to match in full and with their accents, so a cut name such as
    // "septemb" and the unaccented "marz" are refused.
    for (const std::string_view altro : {"mä", "marz", "März", "septemb", "", "."})
        EXPECT_FALSE(nome_mese(altro)) << altro;
}

TEST(NumeroBreve, OneToFourDigits) {
    // The limit concerns the digits written, not the value: "0312" has four digits and gives 312,
    // while "12345" is one digit too long and gives no value.
    EXPECT_EQ(numero_breve("7"), 7);
    EXPECT_EQ(numero_breve("0312"), 312);
    EXPECT_EQ(numero_breve("12345"), std::nullopt);
    EXPECT_EQ(numero_breve(""), std::nullopt);
    EXPECT_EQ(numero_breve("1a"), std::nullopt);
}

TEST(AnnoSegnaposto, MasksAndPartlyMaskedYears) {
    // One or two real digits may come first if mask characters follow: "19xx" and "2*" pass.
    // "198x" has three real digits and "19" has no mask, so both fail below, as does a single "x"
    // or "_".
    for (const std::string_view anno : {"19xx", "1__", "2*", "____", "**", "\u2026\u2026", "jjjj",
                                        "yyyy", "aaaa", "xxxx", "jj", "yy", "aa"})
        EXPECT_TRUE(anno_segnaposto(anno)) << anno;
    for (const std::string_view altro : {"198x", "1980", "19", "x", "_", "19xy", "jjj", "", "x9"})
        EXPECT_FALSE(anno_segnaposto(altro)) << altro;
}

TEST(ParteSegnaposto, DayAndMonthMasks) {
    EXPECT_TRUE(parte_segnaposto("tt", PosizioneParte::giorno));
    // "jj" is also accepted as a year by anno_segnaposto, so the letters alone do not settle what
    // is masked; the position has to be passed in. "mm" is valid for the month and not for the
    // day.
    EXPECT_TRUE(parte_segnaposto("jj", PosizioneParte::giorno));
    EXPECT_FALSE(parte_segnaposto("tt", PosizioneParte::mese));
    EXPECT_TRUE(parte_segnaposto("mm", PosizioneParte::mese));
    EXPECT_FALSE(parte_segnaposto("mm", PosizioneParte::giorno));
    EXPECT_TRUE(parte_segnaposto("??", PosizioneParte::mese));
    // Different mask signs may be mixed within one part.
    EXPECT_TRUE(parte_segnaposto("_x*", PosizioneParte::giorno));
    EXPECT_FALSE(parte_segnaposto("", PosizioneParte::giorno));
}

TEST(DataGiornoMeseAnno, DayMonthYearWithMasks) {
    struct Caso {
        std::string_view testo;
        bool atteso;
        std::string_view perche;
    };
    // Masks need something real beside them. In "tt.mm.1980" that is the year, in "12.03.jjjj" the
    // day and month, and "dd.mm.yyyy" has nothing. A two-digit year is too weak to carry a mask,
    // so "tt.03.80" fails while "12/03/80" passes. Each mask must also suit its place, which rules
    // out "mm.tt.1980".
    constexpr Caso casi[] = {
        {"12.03.1980", true, "the usual form"},
        {"12-3-1980", true, "hyphens, one-digit month"},
        {"12/03/80", true, "two-digit year"},
        {"12.03/1980", true, "separators in any mix"},
        {"1.3.1980", true, "one-digit day and month"},
        {"12.03.1850", true, "first year"},
        {"12.03.2099", true, "last year"},
        {"12.03.1849", false, "before 1850"},
        {"12.03.2100", false, "after 2099"},
        {"12.13.1980", false, "no 13th month"},
        {"32.03.1980", false, "no 32nd day"},
        {"00.03.1980", false, "no day 0"},
        {"12.03", false, "one separator"},
        {"12.03.198", false, "three-digit year"},
        {"12.03.1980.", false, "a trailing period spoils the year (data_numerica allows it)"},
        {"tt.mm.1980", true, "masked day and month with a real year"},
        {"dd.03.1980", true, "masked day"},
        {"12.mm.1980", true, "masked month"},
        {"12.03.19xx", true, "partly masked year"},
        {"12.03.jjjj", true, "masked year after a real day"},
        {"dd.mm.yyyy", false, "nothing but masks"},
        {"tt.mm.jjjj", false, "nothing but masks"},
        {"tt.03.80", false, "two-digit year needs day and month"},
        {"mm.tt.1980", false, "masks in the wrong places"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(data_giorno_mese_anno(caso.testo), caso.atteso)
            << caso.testo << ": " << caso.perche;
}

TEST(DataNumerica, TrailingPeriodsAndTheYearFirstForm) {
    struct Caso {
        std::string_view testo;
        bool atteso;
    };
    // Trailing periods are dropped here before the date is examined, unlike in
    // data_giorno_mese_anno. The year-first form is stricter than the other: four digits for the
    // year, and hyphens or slashes but not both, so "1980-03/12" and "1980.03.12" fail although
    // the day-first form takes mixed separators. Month, day and year are still checked for range.
    constexpr Caso casi[] = {
        {"12.03.1980.", true}, {"12.03.1980..", true}, {"1980-03-12", true},
        {"1980/3/12", true},   {"1980-03-12.", true},  {"1980-03-12-01", false},
        {"1980-13-12", false}, {"1980-03-32", false},  {"1849-03-12", false},
        {"1980.03.12", false}, {"1980-03/12", false},  {"80-03-12", false},
        {"", false},
    };
    for (const auto& caso : casi) EXPECT_EQ(data_numerica(caso.testo), caso.atteso) << caso.testo;
}

}  // namespace
}  // namespace velocarta::date_nascita
