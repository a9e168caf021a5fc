#include "blocco/pulizia_nome_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace velocarta::blocco {
namespace {

using review::TermineNome;

constexpr std::uint8_t IT = 0;
constexpr std::uint8_t DE = 1;
constexpr std::uint8_t FR = 2;
constexpr std::uint8_t EN = 3;

struct Caso {
    std::string_view nome;
    std::vector<TermineNome> termini;
    std::uint8_t lingua;
    std::string_view atteso;
    bool changed;
    bool only_data;
    std::string_view perche;
};

void verifica(const std::vector<Caso>& casi) {
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.perche) + ": " + std::string(caso.nome));
        const auto r = anonymise_file_name(caso.nome, caso.termini, caso.lingua);
        EXPECT_EQ(r.nome, caso.atteso);
        EXPECT_EQ(r.changed, caso.changed);
        EXPECT_EQ(r.only_data, caso.only_data);
    }
}

const std::vector<TermineNome> HANS_MUELLER{{0, "Hans Müller"}};

TEST(AnonymiseFileNameTest, PersonTermsMatchAcrossUmlautsAccentsOrderAndSeparators) {
    verifica({
        {"Hans_Mueller_Lohn", HANS_MUELLER, IT, "[Nome]_Lohn", true, false,
         "whole term, umlaut as ue, separators ignored"},
        {"Müller Hans Vertrag", HANS_MUELLER, IT, "[Nome] Vertrag", true, false, "reversed words"},
        {"hans muller", HANS_MUELLER, IT, "[Nome]", true, true, "umlaut as u, lower case"},
        {"MÜLLER-HANS", HANS_MUELLER, DE, "[Name]", true, true, "capitals"},
        {"Lohn Müller", HANS_MUELLER, FR, "Lohn [Nom]", true, false, "surname alone"},
        {"Hans Müller", HANS_MUELLER, IT, "[Nome]", true, true, "only the name"},
        {"Hans Müller 2", HANS_MUELLER, IT, "[Nome] 2", true, false, "a digit is left"},
        {"[Name] Hans Müller", HANS_MUELLER, IT, "[Name] [Nome]", true, true,
         "placeholders of any language do not count as text"},
        {"Müller", {{0, "Mueller"}}, EN, "[Name]", true, true, "term spelt ue, name with ü"},
        {"Zoe_Cote Bail", {{0, "Zoé Côté"}}, FR, "[Nom] Bail", true, false, "accents folded"},
        {"Strauss Brief", {{0, "Strauß"}}, DE, "[Name] Brief", true, false, "ß as ss"},
        {"Jo Li Brief",
         {{0, "Jo Li"}},
         IT,
         "[Nome] Brief",
         true,
         false,
         "whole term of 4 letters kept"},
        {"Li Akte", {{0, "Jo Li"}}, IT, "Li Akte", false, false, "words under 3 letters ignored"},
        {"Beta Alpha",
         {{10, "Alpha Beta"}},
         IT,
         "Beta Alpha",
         false,
         false,
         "other data is not looked for reversed"},
        {"Bahnhofstrasse 12 Vertrag",
         {{8, "Bahnhofstrasse 12"}},
         DE,
         "[Adresse] Vertrag",
         true,
         false,
         "address"},
        {"AG Muster Offerte",
         {{9, "Muster AG"}},
         FR,
         "[Entreprise] Offerte",
         true,
         false,
         "company, reversed"},
        {"", HANS_MUELLER, IT, "", false, false, "empty name"},
        {"Vertrag", {}, IT, "Vertrag", false, false, "nothing found"},
    });
}

TEST(AnonymiseFileNameTest, NamesAddressesAndCompaniesMatchOnlyOnWordBoundaries) {
    const std::vector<TermineNome> anna{{0, "Anna"}};
    verifica({
        {"Annahme", anna, IT, "Annahme", false, false, "no boundary after Anna"},
        {"Savanna", anna, IT, "Savanna", false, false, "no boundary before Anna"},
        {"AnnaMeier", anna, IT, "[Nome]Meier", true, false, "lower case then capital"},
        {"Anna2024", anna, IT, "[Nome]2024", true, false, "letter then digit"},
        {"Anna.Brief", anna, IT, "[Nome].Brief", true, false, "separator"},
        {"Akte 21.5.1970",
         {{6, "1.5.1970"}},
         IT,
         "Akte 2[Data-nascita]",
         true,
         false,
         "dates need no boundary"},
        {"Akte 21.5.1970",
         {{10, "1.5.1970"}},
         IT,
         "Akte 21.5.1970",
         false,
         false,
         "the same text as other data needs one"},
    });
}

TEST(AnonymiseFileNameTest, BuiltInDetectorsFindNumbersWrittenInTheName) {
    verifica({
        {"Scan 756.1234.5678.97", {}, DE, "Scan [AHV]", true, false, "AVS: 13 digits from 756"},
        {"Brief 01.02.1980", {}, IT, "Brief [Data-nascita]", true, false, "DDMMYYYY"},
        {"Brief 01.02.2015", {}, IT, "Brief 01.02.2015", false, false, "born after 2012"},
        {"Brief 1980-02-01", {}, EN, "Brief [Birthdate]", true, false, "YYYYMMDD"},
        {"Brief 1899-02-01",
         {},
         EN,
         "Brief 1899-02-01",
         false,
         false,
         "first four below 1900: read as day 18, month 99"},
        {"Akte 31.13.1980", {}, IT, "Akte 31.13.1980", false, false, "month 13"},
        {"Notiz 079 123 45 67", {}, IT, "Notiz [Telefono]", true, false, "10 digits from 0"},
        {"Notiz 0079 123 456", {}, IT, "Notiz 0079 123 456", false, false, "10 digits from 00"},
        {"Anruf +41 79 123 45 67", {}, DE, "Anruf +[Telefon]", true, false, "11 digits from 41"},
        {"Anruf 0041 79 123 45 67",
         {},
         FR,
         "Anruf [Telephone]",
         true,
         false,
         "13 digits from 0041"},
        {"Konto CH93 0076 2011 6238 5295 7",
         {},
         DE,
         "Konto [IBAN]",
         true,
         false,
         "Swiss IBAN, mod 97 passes"},
        {"Konto CH94 0076 2011 6238 5295 7",
         {},
         DE,
         "Konto CH94 0076 2011 6238 5295 7",
         false,
         false,
         "mod 97 fails"},
        {"DE89370400440532013000", {}, DE, "[IBAN]", true, true, "German IBAN"},
        {"FR1420041010050500013M02606_Bail",
         {},
         FR,
         "[IBAN]_Bail",
         true,
         false,
         "French IBAN with a letter"},
        {"Konto AT611904300234573201", {}, EN, "Konto [IBAN]", true, false, "Austrian IBAN"},
        {"Konto GB29NWBK60161331926819",
         {},
         EN,
         "Konto GB29NWBK60161331926819",
         false,
         false,
         "a country the cleaning does not read"},
        {"CHE-123.456.789 Offerte", {}, IT, "[UID] Offerte", true, false, "UID"},
        {"CHE-123.456.7890 Offerte",
         {},
         IT,
         "CHE-123.456.7890 Offerte",
         false,
         false,
         "ten digits after CHE"},
    });
}

TEST(AnonymiseFileNameTest, PlatesAndEmailAddresses) {
    verifica({
        {"ZH 123456 Busse", {}, IT, "[Targa] Busse", true, false, "code and number"},
        {"ZH123456", {}, DE, "[Kontrollschild]", true, true, "joined"},
        {"Busse vd-4711", {}, FR, "Busse [Plaque]", true, false, "lower case, four digits"},
        {"ZH 2019", {}, EN, "ZH 2019", false, false, "a year"},
        {"ZH 12", {}, EN, "ZH 12", false, false, "too short"},
        {"ZH  123456", {}, EN, "ZH  123456", false, false, "two separators between"},
        {"XY 123456", {}, EN, "XY 123456", false, false, "no canton"},
        {"hans.muster@example.ch Vertrag",
         {},
         IT,
         "[E-mail] Vertrag",
         true,
         false,
         "dot in the local part and the domain"},
        {"Mail an anna@beispiel.de.",
         {},
         DE,
         "Mail an [E-Mail].",
         true,
         false,
         "trailing dot of the domain stays"},
        {"anna@localhost Brief", {}, IT, "anna@localhost Brief", false, false, "no dot in domain"},
        {"@example.ch", {}, IT, "@example.ch", false, false, "no local part"},
    });
}

TEST(AnonymiseFileNameTest, OverlapsKeepTheLongestWidenOneClassAndJoinNeighbours) {
    verifica({
        {"Hans Muster AG Vertrag",
         {{0, "Hans Muster"}, {9, "Muster AG"}},
         IT,
         "[Nome] AG Vertrag",
         true,
         false,
         "longest wins over another class"},
        {"Bahnhofstrasse 12 Zürich",
         {{8, "Bahnhofstrasse 12"}, {8, "12 Zürich"}},
         IT,
         "[Indirizzo]",
         true,
         true,
         "same class widens the kept range"},
        {"Hans_-Meier",
         {{0, "Hans"}, {0, "Meier"}},
         IT,
         "[Nome]",
         true,
         true,
         "two separators between: one range"},
        {"Hans - Meier",
         {{0, "Hans"}, {0, "Meier"}},
         IT,
         "[Nome] - [Nome]",
         true,
         true,
         "three separators between"},
        {"Hans x Meier",
         {{0, "Hans"}, {0, "Meier"}},
         IT,
         "[Nome] x [Nome]",
         true,
         false,
         "a letter between"},
        {"Meier 079 123 45 67",
         {{0, "Meier"}},
         IT,
         "[Nome] [Telefono]",
         true,
         true,
         "neighbours of two classes stay apart"},
    });
}

// A range of one class that touches two kept ranges must neither reach into the one of another
// class nor leave two overlapping ranges behind: the name would come out garbled.
TEST(AnonymiseFileNameTest, WideningStopsAtAnotherClassAndMergesItsOwn) {
    verifica({
        {"Alpha Beta Gamma Delta",
         {{8, "Alpha Beta"}, {9, "Gamma Delta"}, {8, "Beta Gamma"}},
         IT,
         "[Indirizzo][Azienda]",
         true,
         true,
         "widening stops at the company"},
        {"Aaaa Bb Cc Dddd",
         {{8, "Aaaa Bb"}, {8, "Cc Dddd"}, {8, "Bb Cc"}},
         IT,
         "[Indirizzo]",
         true,
         true,
         "two kept ranges of one class become one"},
    });
}

TEST(AnonymiseFileNameTest, PlaceholdersInAllFourLanguages) {
    const std::vector<TermineNome> termini{
        {0, "Hans Müller"},  {3, "CHE-999.999.999"}, {4, "044 000 00 00"},   {5, "anna@firma"},
        {8, "Seestrasse 1"}, {9, "Muster GmbH"},     {10, "Aktenzeichen X7"}};
    // The detectors find the AVS number, the IBAN, the date and the plate; the terms the rest.
    const std::string_view nome =
        "Hans Müller 756.1234.5678.97 CH9300762011623852957 CHE-999.999.999 044 000 00 00 "
        "anna@firma 01.02.1980 ZH 123456 Seestrasse 1 Muster GmbH Aktenzeichen X7";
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
    for (std::uint8_t lingua = 0; lingua < attesi.size(); ++lingua) {
        SCOPED_TRACE(lingua);
        const auto r = anonymise_file_name(nome, termini, lingua);
        EXPECT_EQ(r.nome, attesi[lingua]);
        EXPECT_TRUE(r.only_data);
    }
}

}  // namespace
}  // namespace velocarta::blocco
