/*
 * Checks how weak words of a first Tesseract reading are replaced by a more certain second one.
 * The early tests hand made-up second readings to applica_seconde_letture and compare the TSV text
 * that comes out, which pins down when a replacement is allowed. The later ones run
 * rilettura_inchiostro from end to end: weak words are grouped into clusters, their crops go to
 * Tesseract in one montage, and the answer is merged into the first text. VELOCARTA_TESSERACT
 * selects the real program, a script that keeps the montage, or a path that does not exist.
 */
#include "ocr/rilettura.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ocr/ocr.hpp"
#include "ocr/pagine_prova.hpp"
#include "ocr/righe_tsv.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::ocr {
namespace {

// Header of the TSV with its twelve columns. Counted from 0, the checks further down read left
// (6), width (8), conf (10) and text (11).
constexpr std::string_view intestazione =
    "level\tpage_num\tblock_num\tpar_num\tline_num\tword_"
    "num\tleft\ttop\twidth\theight\tconf\ttext\n";

std::string riga(std::string_view linea, std::string_view parola, double left, double width,
                 double conf, std::string_view testo) {
    // Level 5 marks a word row. Page, block and paragraph stay 1, and the box stays at top 100
    // with height 30, so rows differ by line, word number, horizontal span, confidence and text.
    return "5\t1\t1\t1\t" + std::string(linea) + "\t" + std::string(parola) + "\t" +
           numero_breve(left) + "\t100\t" + numero_breve(width) + "\t30\t" + numero_breve(conf) +
           "\t" + std::string(testo) + "\n";
}

// Top and height equal those of riga, so whether a second reading covers a word depends here on
// the horizontal span alone.
SecondaLettura seconda(std::string testo, double left, double width, double conf) {
    return {std::move(testo), {left, 100, width, 30}, conf};
}

// An IBAN read as three weak words, one character misread.
const std::string iban = std::string(intestazione) + riga("1", "1", 10, 40, 96, "IBAN:") +
                         riga("1", "2", 60, 100, 50, "CH93O076") +
                         riga("1", "3", 165, 100, 55, "20116238") +
                         riga("1", "4", 270, 60, 60, "529 57") + riga("2", "1", 10, 40, 96, "Bern");

TEST(ApplicaSecondeLetture, IbanInTreParoleSostituito) {
    // The weak words span 60 to 330 and the second reading 58 to 333, so the joined row starts at
    // 58 and is 275 wide. It keeps word number 2 from the first row it replaces. "IBAN:" at 10 to
    // 50 and "Bern" on the next line are not covered and stay as they were.
    const auto uscita =
        applica_seconde_letture(iban, {seconda("CH9300762011623852957", 58, 275, 95)});
    EXPECT_EQ(uscita, std::string(intestazione) + riga("1", "1", 10, 40, 96, "IBAN:") +
                          "5\t1\t1\t1\t1\t2\t58\t100\t275\t30\t95\tCH9300762011623852957\n" +
                          riga("2", "1", 10, 40, 96, "Bern"));
}

TEST(ApplicaSecondeLetture, CondizioniDellaSostituzione) {
    // Confidence 69 lies just under the 70 at which a word stops being weak, so this one row
    // serves to test the margin of 20 from both sides.
    const std::string debole =
        std::string(intestazione) + riga("1", "1", 100, 200, 69, "12345678g");
    struct Caso {
        std::string tsv;
        std::vector<SecondaLettura> seconde;
        bool sostituita;
        std::string_view perche;
    };
    // In the third case 99 would clear 70 + 20, so the refusal comes from the covered word of 70
    // and not from the margin. The digit cases turn on a minimum of nine: over the same weak word
    // 12345678 is refused and 123456789 accepted. An e-mail address is accepted without any digit.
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
        // A refused replacement gives the input back unchanged, so comparing the two texts tells
        // whether a row was replaced.
        EXPECT_EQ(uscita != caso.tsv, caso.sostituita) << caso.perche << "\n" << uscita;
    }
}

TEST(ApplicaSecondeLetture, LaPiuSicuraVince) {
    const std::string tsv = std::string(intestazione) + riga("1", "1", 100, 200, 40, "12345678g");
    // Both candidates clear 40 + 20 and cover the same word. The second in the list wins with 97
    // against 90, so the order of the list does not decide.
    const auto uscita = applica_seconde_letture(
        tsv, {seconda("123456780", 100, 200, 90), seconda("123456789", 100, 200, 97)});
    EXPECT_EQ(uscita,
              std::string(intestazione) + "5\t1\t1\t1\t1\t1\t100\t100\t200\t30\t97\t123456789\n");
}

TEST(RiletturaInchiostro, SenzaParoleDeboliIlTestoTornaIntatto) {
    const prova::ImmagineDisegnata bianca(400, 300);
    // One word has confidence 70, which is not weak, and the other has 10 but a single character,
    // so nothing qualifies. The CRLF line ends and the short header show that the text comes back
    // byte for byte.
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
    // This word does qualify, so a reading is attempted and fails for lack of a program. The
    // caller gets the first text back and no error.
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", "/non/esiste/tesseract");
    EXPECT_EQ(rilettura_inchiostro(tsv, bianca.vista(), 300), tsv);
    EXPECT_EQ(rilettura_inchiostro(tsv, bianca.vista(), 30), tsv) << "resolution outside 72-1200";
}

// The shape asks for more than a hyphen before the at sign, a domain label that is not empty, and
// at least two letters after the last dot. Letters outside ASCII are accepted, as the domain with
// ü shows.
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

namespace velocarta::ocr {
namespace {

// An IBAN printed on a page, which a first reading gave as three weak words with two zeros read
// as letters: the real Tesseract reads the montage of their cluster again, and its one word
// replaces the three rows.
TEST(RiletturaInchiostro, IbanDeboleRilettoDaTesseract) {
    // PDF measures from the bottom of the page: a baseline at 760 of 842 points lies (842 - 760) x
    // 150 / 72, about 171 pixels, from the top. That is where the handwritten boxes of the first
    // line end.
    const std::string contenuto =
        prova::riga_testo(72, 760, "Konto: CH9300762011623852957", 12) +
        prova::riga_testo(72, 730, "Die Beklagte ist in Bern zu Hause.", 12);
    const auto raster = prova::rendi_con_pdftoppm(prova::pdf_pagina(contenuto), 150);
    const auto input =
        pgm_from_rgb(raster.pixel, raster.larghezza, raster.altezza, 0, 150, 595, 842).value();
    // Taking the last width x height bytes skips the PGM header, as the image has one byte per
    // pixel. The view points into input, which therefore has to outlive it.
    const VistaGrigia immagine{std::span(input.pgm).last(input.larghezza * input.altezza),
                               input.larghezza, input.altezza};
    // The first reading of this page puts the IBAN at 230..529, 151..171 (150 dpi).
    const std::string prima = std::string(intestazione) +
                              "5\t1\t1\t1\t1\t1\t152\t152\t69\t19\t93\tKonto:\n"
                              "5\t1\t1\t1\t1\t2\t230\t151\t110\t20\t45\tCH93OO76\n"
                              "5\t1\t1\t1\t1\t3\t345\t151\t95\t20\t50\t20116238\n"
                              "5\t1\t1\t1\t1\t4\t445\t151\t84\t20\t55\t52957\n"
                              "5\t1\t2\t1\t1\t1\t152\t215\t34\t19\t96\tDie\n";
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", std::nullopt);
    prova::VariabileAmbiente dati("VELOCARTA_TESSDATA", std::nullopt);
    const auto uscita = rilettura_inchiostro(prima, immagine, 150);
    const auto righe = dividi_righe(uscita);
    // Five word rows lose three and gain one, which makes three, and the header is the fourth.
    ASSERT_EQ(righe.size(), 4u) << uscita;
    EXPECT_EQ(righe[1], "5\t1\t1\t1\t1\t1\t152\t152\t69\t19\t93\tKonto:");
    const auto colonne = dividi_campi(righe[2]);
    ASSERT_EQ(colonne.size(), 12u) << righe[2];
    // Six one-digit columns with their tabs make up these twelve characters.
    EXPECT_EQ(std::string(righe[2].substr(0, 12)), "5\t1\t1\t1\t1\t2\t")
        << "the leftmost weak row's position and word number";
    EXPECT_EQ(colonne[11], "CH9300762011623852957");
    // The strongest of the three weak rows has 55, so an accepted second reading has at least 55 +
    // 20 = 75.
    EXPECT_GE(leggi_numero(colonne[10]).value_or(0), 75);
    // The union of the weak boxes and the second reading's box, at least 230..529.
    EXPECT_LE(leggi_numero(colonne[6]).value_or(1e9), 230);
    // The last weak box ends at 445 + 84 = 529. The fallbacks, 0 here and 1e9 for the upper bound
    // on left, make a number that cannot be read fail its check.
    EXPECT_GE(leggi_numero(colonne[6]).value_or(0) + leggi_numero(colonne[8]).value_or(0), 529);
    EXPECT_EQ(righe[3], "5\t1\t2\t1\t1\t1\t152\t215\t34\t19\t96\tDie");
}

// What the re-read sends to Tesseract, seen through a stand-in that keeps the montage: the
// header tells how many crops of which size it holds.
TEST(RiletturaInchiostro, GrappoliDeboliNelMontaggio) {
    fixture::CartellaTemporanea cartella;
    const auto montaggio = cartella / "montaggio.pgm";
    // The script answers with a bare header, so there is no second reading to apply and the first
    // text must come back unchanged, while the montage stays on disk to be inspected.
    prova::scrivi_script(cartella / "tesseract",
                         "#!/bin/sh\ncat > '" + montaggio.string() + "'\nprintf 'level\\n'\n");
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", (cartella / "tesseract").string());
    const prova::ImmagineDisegnata bianca(1000, 2000);
    const auto intestazione_montaggio = [&](const std::string& tsv) {
        // Without the removal, a call that starts no reading would be judged by the montage of the
        // call before it.
        std::filesystem::remove(montaggio);
        EXPECT_EQ(rilettura_inchiostro(tsv, bianca.vista(), 300), tsv);
        std::ifstream file(montaggio, std::ios::binary);
        std::string magia, larghezza, altezza;
        // The PGM header holds the format, the width and the height as text separated by white
        // space, so plain extraction is enough and the pixels are left unread.
        file >> magia >> larghezza >> altezza;
        return magia + " " + larghezza + " " + altezza;
    };
    const auto riga_a = [](std::size_t linea, double left, double top, double altezza,
                           double conf) {
        // The text has several characters because a single one would not be read again whatever
        // its confidence.
        return "5\t1\t1\t1\t" + std::to_string(linea) + "\t1\t" + numero_breve(left) + "\t" +
               numero_breve(top) + "\t100\t" + numero_breve(altezza) + "\t" + numero_breve(conf) +
               "\t1234567g\n";
    };

    // Sixteen weak words on sixteen lines: the fifteen weakest are read, each a crop of
    // 120 x 40 enlarged to 240 x 80; the strongest, 30 pixels high, is left out.
    std::string sedici(intestazione);
    for (std::size_t i = 0; i < 15; ++i) sedici += riga_a(i + 1, 100, 50 + 100 * i, 20, 10 + i);
    sedici += riga_a(16, 100, 1600, 30, 65);
    // The width is 240 plus 40 on either side. The crop of the sixteenth word would be 120 x 50,
    // enlarged to a height of 100, so choosing it over a weaker one would give 1860 and not 1840.
    EXPECT_EQ(intestazione_montaggio(sedici), "P5 320 1840") << "40 + 15 x (80 + 40)";

    // Two weak words of one line 40 pixels apart (twice their height) make one cluster, whose
    // crop runs from 90 to 350; 41 pixels apart they are two.
    EXPECT_EQ(intestazione_montaggio(std::string(intestazione) + riga_a(1, 100, 50, 20, 40) +
                                     riga_a(1, 240, 50, 20, 40)),
              "P5 600 160");
    // Two crops are stacked here: the height is 40 + 2 x (80 + 40) = 280, and the width is that of
    // one short crop.
    EXPECT_EQ(intestazione_montaggio(std::string(intestazione) + riga_a(1, 100, 50, 20, 40) +
                                     riga_a(1, 241, 50, 20, 40)),
              "P5 320 280");
    // A word of confidence 70 is no candidate.
    EXPECT_EQ(intestazione_montaggio(std::string(intestazione) + riga_a(1, 100, 50, 20, 40) +
                                     riga_a(2, 100, 150, 20, 70)),
              "P5 320 160");
}

}  // namespace
}  // namespace velocarta::ocr
