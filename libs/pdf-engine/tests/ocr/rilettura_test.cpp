#include "ocr/rilettura.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "ocr/pagine_prova.hpp"
#include "ocr/righe_tsv.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::ocr {
namespace {

constexpr std::string_view intestazione =
    "level\tpage_num\tblock_num\tpar_num\tline_num\tword_"
    "num\tleft\ttop\twidth\theight\tconf\ttext\n";

std::string riga(std::string_view linea, std::string_view parola, double left, double width,
                 double conf, std::string_view testo) {
    return "5\t1\t1\t1\t" + std::string(linea) + "\t" + std::string(parola) + "\t" +
           numero_breve(left) + "\t100\t" + numero_breve(width) + "\t30\t" + numero_breve(conf) +
           "\t" + std::string(testo) + "\n";
}

SecondaLettura seconda(std::string testo, double left, double width, double conf) {
    return {std::move(testo), {left, 100, width, 30}, conf};
}

// An IBAN read as three weak words, one character misread.
const std::string iban = std::string(intestazione) + riga("1", "1", 10, 40, 96, "IBAN:") +
                         riga("1", "2", 60, 100, 50, "CH93O076") +
                         riga("1", "3", 165, 100, 55, "20116238") +
                         riga("1", "4", 270, 60, 60, "529 57") + riga("2", "1", 10, 40, 96, "Bern");

TEST(ApplicaSecondeLetture, IbanInTreParoleSostituito) {
    const auto uscita =
        applica_seconde_letture(iban, {seconda("CH9300762011623852957", 58, 275, 95)});
    EXPECT_EQ(uscita, std::string(intestazione) + riga("1", "1", 10, 40, 96, "IBAN:") +
                          "5\t1\t1\t1\t1\t2\t58\t100\t275\t30\t95\tCH9300762011623852957\n" +
                          riga("2", "1", 10, 40, 96, "Bern"));
}

TEST(ApplicaSecondeLetture, CondizioniDellaSostituzione) {
    const std::string debole =
        std::string(intestazione) + riga("1", "1", 100, 200, 69, "12345678g");
    struct Caso {
        std::string tsv;
        std::vector<SecondaLettura> seconde;
        bool sostituita;
        std::string_view perche;
    };
    const Caso casi[] = {
        {debole, {seconda("123456789", 100, 200, 88)}, false, "88 is below 69 + 20"},
        {debole, {seconda("123456789", 100, 200, 89)}, true, "89 reaches 69 + 20"},
        {std::string(intestazione) + riga("1", "1", 100, 100, 50, "1234") +
             riga("1", "2", 205, 95, 70, "56789"),
         {seconda("123456789", 100, 200, 99)},
         false,
         "a covered word of confidence 70"},
        {std::string(intestazione) + riga("1", "1", 100, 200, 40, "1234-5678-9"),
         {seconda("123456789", 100, 200, 99)},
         false,
         "only punctuation differs"},
        {std::string(intestazione) + riga("1", "1", 100, 200, 40, "AB123456789"),
         {seconda("ab12345678g", 100, 200, 99)},
         false,
         "fewer digits than before"},
        {std::string(intestazione) + riga("1", "1", 100, 200, 40, "1234567"),
         {seconda("12345678", 100, 200, 99)},
         false,
         "eight digits, no e-mail"},
        {std::string(intestazione) + riga("1", "1", 100, 200, 40, "1234567"),
         {seconda("123456789", 100, 200, 99)},
         true,
         "nine digits"},
        {std::string(intestazione) + riga("1", "1", 100, 100, 40, "anna.rossi") +
             riga("1", "2", 205, 95, 40, "esempio.c"),
         {seconda("anna.rossi@esempio.ch", 100, 200, 90)},
         true,
         "an e-mail split in two weak rows"},
        {std::string(intestazione) + riga("1", "1", 100, 200, 40, "anna.rossiesempio"),
         {seconda("anna.rossi@esempio.c", 100, 200, 90)},
         false,
         "one letter after the last dot"},
        {std::string(intestazione) + riga("1", "1", 100, 200, 40, "annarossi"),
         {seconda("@annarossi.ch", 100, 200, 90)},
         false,
         "an at sign first is no e-mail"},
        {std::string(intestazione) + riga("1", "1", 100, 100, 40, "1234") +
             riga("2", "1", 205, 95, 40, "56789"),
         {seconda("123456789", 100, 200, 99)},
         false,
         "words of two lines"},
        {debole, {seconda("123456789", 400, 50, 99)}, false, "over no word"},
    };
    for (const auto& caso : casi) {
        const auto uscita = applica_seconde_letture(caso.tsv, caso.seconde);
        EXPECT_EQ(uscita != caso.tsv, caso.sostituita) << caso.perche << "\n" << uscita;
    }
}

TEST(ApplicaSecondeLetture, LaPiuSicuraVince) {
    const std::string tsv = std::string(intestazione) + riga("1", "1", 100, 200, 40, "12345678g");
    const auto uscita = applica_seconde_letture(
        tsv, {seconda("123456780", 100, 200, 90), seconda("123456789", 100, 200, 97)});
    EXPECT_EQ(uscita,
              std::string(intestazione) + "5\t1\t1\t1\t1\t1\t100\t100\t200\t30\t97\t123456789\n");
}

TEST(RiletturaInchiostro, SenzaParoleDeboliIlTestoTornaIntatto) {
    const prova::ImmagineDisegnata bianca(400, 300);
    const std::string tsv =
        "level\tx\r\n5\t1\t1\t1\t1\t1\t10\t10\t50\t20\t70\tBern\r\n"
        "5\t1\t1\t1\t1\t2\t70\t10\t50\t20\t10\t7\r\n";
    // A weak word of one character is never read again: a Tesseract that fails would not matter,
    // one that is missing proves no reading was tried.
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", "/non/esiste/tesseract");
    EXPECT_EQ(rilettura_inchiostro(tsv, bianca.vista(), 300), tsv);
}

TEST(RiletturaInchiostro, GruppoIlleggibileLasciaLaPrimaLettura) {
    const prova::ImmagineDisegnata bianca(400, 300);
    const std::string tsv = std::string(intestazione) + riga("1", "1", 10, 100, 40, "12345678g");
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", "/non/esiste/tesseract");
    EXPECT_EQ(rilettura_inchiostro(tsv, bianca.vista(), 300), tsv);
    EXPECT_EQ(rilettura_inchiostro(tsv, bianca.vista(), 30), tsv) << "resolution outside 72-1200";
}

TEST(FormaEmail, Forme) {
    EXPECT_TRUE(forma_email("a@b.ch"));
    EXPECT_TRUE(forma_email("anna@zürich.ch"));
    EXPECT_FALSE(forma_email("@b.ch"));
    EXPECT_FALSE(forma_email("a@.ch"));
    EXPECT_FALSE(forma_email("a@b.c"));
    EXPECT_FALSE(forma_email("a@bch"));
    EXPECT_FALSE(forma_email("-@b.ch"));
}

}  // namespace
}  // namespace velocarta::ocr
