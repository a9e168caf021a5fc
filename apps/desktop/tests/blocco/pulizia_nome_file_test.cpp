/*
 * Checks how personal data in a file name is replaced by placeholders, using tables of names,
 * terms and expected results. Each table goes through verifica, which calls anonymise_file_name
 * and compares the new name and its two flags. Terms come from the caller as a class number and a
 * text; the built-in detectors find further data in the name itself. The later tables cover what
 * happens when such ranges overlap or touch, and the last test covers the placeholder words of
 * each language.
 */
#include "blocco/pulizia_nome_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace velocarta::blocco {
namespace {

using review::TermineNome;

// The values are positions in the list of expected names in the last test, so the order Italian,
// German, French, English must stay the same in both places.
constexpr std::uint8_t IT = 0;
constexpr std::uint8_t DE = 1;
constexpr std::uint8_t FR = 2;
constexpr std::uint8_t EN = 3;

// The two flags of a result: nothing replaced; replaced with other text left; only data.
enum class Esito : std::uint8_t { uguale, pulito, solo_dati };

// `termini` holds the terms handed in with the name; an empty list leaves the work to the built-in
// detectors. `perche` appears in the trace of a failing case.
struct Caso {
    std::string_view nome;
    std::vector<TermineNome> termini;
    std::uint8_t lingua;
    std::string_view atteso;
    Esito esito;
    std::string_view perche;
};

// One Esito stands for both flags: `uguale` expects changed and only_data false, `pulito` expects
// changed alone, `solo_dati` expects both. The checks do not stop at a failure, so one run reports
// every wrong case of a table.
void verifica(const std::vector<Caso>& casi) {
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.perche) + ": " + std::string(caso.nome));
        const auto r = anonymise_file_name(caso.nome, caso.termini, caso.lingua);
        EXPECT_EQ(r.nome, caso.atteso);
        EXPECT_EQ(r.changed, caso.esito != Esito::uguale);
        EXPECT_EQ(r.only_data, caso.esito == Esito::solo_dati);
    }
}

// The number is the class of the term and selects the placeholder: 0 gives [Nome] in Italian, 8
// [Indirizzo], 9 [Azienda], 10 [Dato].
const std::vector<TermineNome> HANS_MUELLER{{0, "Hans Müller"}};
constexpr auto uguale = Esito::uguale;
constexpr auto pulito = Esito::pulito;
constexpr auto solo_dati = Esito::solo_dati;

// The tables keep one case to a row (two when it is long), as they are read.
// clang-format off
TEST(AnonymiseFileNameTest, PersonTermsMatchAcrossUmlautsAccentsOrderAndSeparators) {
    // A term matches as a whole or by one of its words of at least three letters. "Jo Li" is
    // therefore found as a whole, while "Li" alone stays. A digit left over counts as other text,
    // so "Hans Müller 2" is `pulito`, whereas a leftover placeholder does not count.
    verifica({
        {"Hans_Mueller_Lohn", HANS_MUELLER, IT, "[Nome]_Lohn", pulito,
         "whole term, umlaut as ue, separators ignored"},
        {"Müller Hans Vertrag", HANS_MUELLER, IT, "[Nome] Vertrag", pulito, "reversed words"},
        {"hans muller", HANS_MUELLER, IT, "[Nome]", solo_dati, "umlaut as u, lower case"},
        {"MÜLLER-HANS", HANS_MUELLER, DE, "[Name]", solo_dati, "capitals"},
        {"Lohn Müller", HANS_MUELLER, FR, "Lohn [Nom]", pulito, "surname alone"},
        {"Hans Müller", HANS_MUELLER, IT, "[Nome]", solo_dati, "only the name"},
        {"Hans Müller 2", HANS_MUELLER, IT, "[Nome] 2", pulito, "a digit is left"},
        {"[Name] Hans Müller", HANS_MUELLER, IT, "[Name] [Nome]", solo_dati,
         "placeholders of any language do not count as text"},
        {"Müller", {{0, "Mueller"}}, EN, "[Name]", solo_dati, "term spelt ue, name with ü"},
        {"Zoe_Cote Bail", {{0, "Zoé Côté"}}, FR, "[Nom] Bail", pulito, "accents folded"},
        {"Strauss Brief", {{0, "Strauß"}}, DE, "[Name] Brief", pulito, "ß as ss"},
        {"Jo Li Brief", {{0, "Jo Li"}}, IT, "[Nome] Brief", pulito, "whole term of 4 letters"},
        {"Li Akte", {{0, "Jo Li"}}, IT, "Li Akte", uguale, "words under 3 letters ignored"},
        {"Beta Alpha", {{10, "Alpha Beta"}}, IT, "Beta Alpha", uguale,
         "other data is not looked for reversed"},
        {"Bahnhofstrasse 12 Vertrag", {{8, "Bahnhofstrasse 12"}}, DE, "[Adresse] Vertrag", pulito,
         "address"},
        {"AG Muster Offerte", {{9, "Muster AG"}}, FR, "[Entreprise] Offerte", pulito,
         "company, reversed"},
        {"", HANS_MUELLER, IT, "", uguale, "empty name"},
        {"Vertrag", {}, IT, "Vertrag", uguale, "nothing found"},
    });
}

TEST(AnonymiseFileNameTest, NamesAddressesAndCompaniesMatchOnlyOnWordBoundaries) {
    const std::vector<TermineNome> anna{{0, "Anna"}};
    // Changing from lower case to a capital, or from a letter to a digit, counts as a boundary, so
    // "AnnaMeier" is cleaned and "Annahme" is not. In "Akte 21.5.1970" the term "1.5.1970" starts
    // in the middle of a number: class 6 replaces it and leaves the 2, class 10 leaves the name
    // alone.
    verifica({
        {"Annahme", anna, IT, "Annahme", uguale, "no boundary after Anna"},
        {"Savanna", anna, IT, "Savanna", uguale, "no boundary before Anna"},
        {"AnnaMeier", anna, IT, "[Nome]Meier", pulito, "lower case then capital"},
        {"Anna2024", anna, IT, "[Nome]2024", pulito, "letter then digit"},
        {"Anna.Brief", anna, IT, "[Nome].Brief", pulito, "separator"},
        {"Akte 21.5.1970", {{6, "1.5.1970"}}, IT, "Akte 2[Data-nascita]", pulito,
         "dates need no boundary"},
        {"Akte 21.5.1970", {{10, "1.5.1970"}}, IT, "Akte 21.5.1970", uguale,
         "the same text as other data needs one"},
    });
}

TEST(AnonymiseFileNameTest, BuiltInDetectorsFindNumbersWrittenInTheName) {
    // Most cases come in pairs that differ in one condition. CH93 and CH94 start the same account
    // number, but the second moves the mod 97 remainder from 1 to 2, so it is no valid IBAN. In
    // 1899-02-01 the digits 18990201 are below year 1900 at the front, are then read day first as
    // 18.99.0201, and fail on the month. The plus sign of "+41" is not part of the match and
    // stays.
    verifica({
        {"Scan 756.1234.5678.97", {}, DE, "Scan [AHV]", pulito, "AVS: 13 digits from 756"},
        {"Brief 01.02.1980", {}, IT, "Brief [Data-nascita]", pulito, "DDMMYYYY"},
        {"Brief 01.02.2015", {}, IT, "Brief 01.02.2015", uguale, "born after 2012"},
        {"Brief 1980-02-01", {}, EN, "Brief [Birthdate]", pulito, "YYYYMMDD"},
        {"Brief 1899-02-01", {}, EN, "Brief 1899-02-01", uguale,
         "first four below 1900: read as day 18, month 99"},
        {"Akte 31.13.1980", {}, IT, "Akte 31.13.1980", uguale, "month 13"},
        {"Notiz 079 123 45 67", {}, IT, "Notiz [Telefono]", pulito, "10 digits from 0"},
        {"Notiz 0079 123 456", {}, IT, "Notiz 0079 123 456", uguale, "10 digits from 00"},
        {"Anruf +41 79 123 45 67", {}, DE, "Anruf +[Telefon]", pulito, "11 digits from 41"},
        {"Anruf 0041 79 123 45 67", {}, FR, "Anruf [Telephone]", pulito, "13 digits from 0041"},
        {"Konto CH93 0076 2011 6238 5295 7", {}, DE, "Konto [IBAN]", pulito,
         "Swiss IBAN, mod 97 passes"},
        {"Konto CH94 0076 2011 6238 5295 7", {}, DE, "Konto CH94 0076 2011 6238 5295 7", uguale,
         "mod 97 fails"},
        {"DE89370400440532013000", {}, DE, "[IBAN]", solo_dati, "German IBAN"},
        {"FR1420041010050500013M02606_Bail", {}, FR, "[IBAN]_Bail", pulito,
         "French IBAN with a letter"},
        {"Konto AT611904300234573201", {}, EN, "Konto [IBAN]", pulito, "Austrian IBAN"},
        {"Konto GB29NWBK60161331926819", {}, EN, "Konto GB29NWBK60161331926819", uguale,
         "a country the cleaning does not read"},
        {"CHE-123.456.789 Offerte", {}, IT, "[UID] Offerte", pulito, "UID"},
        {"CHE-123.456.7890 Offerte", {}, IT, "CHE-123.456.7890 Offerte", uguale,
         "ten digits after CHE"},
    });
}

TEST(AnonymiseFileNameTest, PlatesAndEmailAddresses) {
    // Four digits are enough for a plate, as in "vd-4711", unless they read as a year, as in "ZH
    // 2019". The code and the number may be joined or have one separator between them, not two. An
    // address needs text before the @ and a dot in the domain.
    verifica({
        {"ZH 123456 Busse", {}, IT, "[Targa] Busse", pulito, "code and number"},
        {"ZH123456", {}, DE, "[Kontrollschild]", solo_dati, "joined"},
        {"Busse vd-4711", {}, FR, "Busse [Plaque]", pulito, "lower case, four digits"},
        {"ZH 2019", {}, EN, "ZH 2019", uguale, "a year"},
        {"ZH 12", {}, EN, "ZH 12", uguale, "too short"},
        {"ZH  123456", {}, EN, "ZH  123456", uguale, "two separators between"},
        {"XY 123456", {}, EN, "XY 123456", uguale, "no canton"},
        {"hans.muster@example.ch Vertrag", {}, IT, "[E-mail] Vertrag", pulito,
         "dot in the local part and the domain"},
        {"Mail an anna@beispiel.de.", {}, DE, "Mail an [E-Mail].", pulito,
         "trailing dot of the domain stays"},
        {"anna@localhost Brief", {}, IT, "anna@localhost Brief", uguale, "no dot in the domain"},
        {"@example.ch", {}, IT, "@example.ch", uguale, "no local part"},
    });
}

TEST(AnonymiseFileNameTest, OverlapsKeepTheLongestWidenOneClassAndJoinNeighbours) {
    const std::vector<TermineNome> hans_meier{{0, "Hans"}, {0, "Meier"}};
    // "Hans Muster" has 11 characters and "Muster AG" 9, so the name wins and "AG" stays as plain
    // text. Overlapping ranges of one class grow together instead: two addresses sharing "12"
    // become one placeholder. Neighbours of one class join across at most two separators, and a
    // letter between them keeps them apart.
    verifica({
        {"Hans Muster AG Vertrag", {{0, "Hans Muster"}, {9, "Muster AG"}}, IT,
         "[Nome] AG Vertrag", pulito, "longest wins over another class"},
        {"Bahnhofstrasse 12 Zürich", {{8, "Bahnhofstrasse 12"}, {8, "12 Zürich"}}, IT,
         "[Indirizzo]", solo_dati, "same class widens the kept range"},
        {"Hans_-Meier", hans_meier, IT, "[Nome]", solo_dati, "two separators between: one"},
        {"Hans - Meier", hans_meier, IT, "[Nome] - [Nome]", solo_dati, "three separators"},
        {"Hans x Meier", hans_meier, IT, "[Nome] x [Nome]", pulito, "a letter between"},
        {"Meier 079 123 45 67", {{0, "Meier"}}, IT, "[Nome] [Telefono]", solo_dati,
         "neighbours of two classes stay apart"},
        {"Keller Brief", {{9, "Keller"}, {0, "Keller"}}, IT, "[Azienda] Brief", pulito,
         "the same range twice: the first term wins"},
        {"Scan 756.1234.5678.97",
         {{0, "Hans Müller"}, {0, "Hans Meier"}, {10, "756.1234.5678.97"}}, IT, "Scan [Dato]",
         pulito, "terms come before the detectors, patterns made twice counted"},
    });
}

// A range of one class that touches two kept ranges must neither reach into the one of another
// class nor leave two overlapping ranges behind: the name would come out garbled.
TEST(AnonymiseFileNameTest, WideningStopsAtAnotherClassAndMergesItsOwn) {
    // In the first case "Beta Gamma" touches both kept ranges. It stretches the address up to
    // where "Gamma Delta" begins, which takes in the space, so the placeholders stand side by
    // side. In the second case "Bb Cc" bridges two addresses; widening just the first would make
    // it overlap the second, so they have to merge.
    verifica({
        {"Alpha Beta Gamma Delta", {{8, "Alpha Beta"}, {9, "Gamma Delta"}, {8, "Beta Gamma"}},
         IT, "[Indirizzo][Azienda]", solo_dati, "widening stops at the company"},
        {"Aaaa Bb Cc Dddd", {{8, "Aaaa Bb"}, {8, "Cc Dddd"}, {8, "Bb Cc"}}, IT, "[Indirizzo]",
         solo_dati, "two kept ranges of one class become one"},
    });
}
// clang-format on

TEST(AnonymiseFileNameTest, PlaceholdersInAllFourLanguages) {
    // "anna@firma" has no dot in its domain, so the e-mail detector would pass over it; the term
    // is what gets it replaced.
    const std::vector<TermineNome> termini{
        {0, "Hans Müller"},  {3, "CHE-999.999.999"}, {4, "044 000 00 00"},   {5, "anna@firma"},
        {8, "Seestrasse 1"}, {9, "Muster GmbH"},     {10, "Aktenzeichen X7"}};
    // The detectors find the AVS number, the IBAN, the date and the plate; the terms the rest.
    const std::string_view nome =
        "Hans Müller 756.1234.5678.97 CH9300762011623852957 CHE-999.999.999 044 000 00 00 "
        "anna@firma 01.02.1980 ZH 123456 Seestrasse 1 Muster GmbH Aktenzeichen X7";
    // The fifth entry repeats the English one: index 4 is no known language, and the expected
    // result is a fallback to English rather than an error.
    const std::array<std::string_view, 5> attesi{
        "[Nome] [AVS] [IBAN] [UID] [Telefono] [E-mail] [Data-nascita] [Targa] [Indirizzo] "
        "[Azienda] [Dato]",
        "[Name] [AHV] [IBAN] [UID] [Telefon] [E-Mail] [Geburtsdatum] [Kontrollschild] [Adresse] "
        "[Firma] [Daten]",
        "[Nom] [AVS] [IBAN] [UID] [Telephone] [E-mail] [Date-naissance] [Plaque] [Adresse] "
        "[Entreprise] [Donnee]",
        "[Name] [AVS] [IBAN] [UID] [Phone] [E-Mail] [Birthdate] [Plate] [Address] [Company] "
        "[Data]",
        "[Name] [AVS] [IBAN] [UID] [Phone] [E-Mail] [Birthdate] [Plate] [Address] [Company] "
        "[Data]",
    };
    // The loop runs over the size of the list, so it includes the unknown index 4 after the four
    // languages.
    for (std::uint8_t lingua = 0; lingua < attesi.size(); ++lingua) {
        SCOPED_TRACE(lingua);
        const auto r = anonymise_file_name(nome, termini, lingua);
        EXPECT_EQ(r.nome, attesi[lingua]);
        // Placeholders and the spaces between them are all that remains, which does not count as
        // other text.
        EXPECT_TRUE(r.only_data);
    }
}

}  // namespace
}  // namespace velocarta::blocco
