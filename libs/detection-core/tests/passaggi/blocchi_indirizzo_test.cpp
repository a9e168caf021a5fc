/*
 * Builds small pages line by line, runs the address block rules over them and compares the
 * findings with exact texts, reasons, confidences and rectangles. A page goes from the builder
 * through righe() into blocchi(), which hands each line to regole_blocco and collects what it
 * appends. The accepted pages stack a name or heading, a street and a postcode line; the rejecting
 * tests spoil one of these and expect no finding at all. A name or repeated locality comes before
 * its block, and the tests index the findings in that order. The last test calls the text and box
 * helpers directly.
 */
#include "passaggi/blocchi_indirizzo.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prova_passaggi.hpp"
#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;
using testo::DocumentRect;

// The block rules over every line of the page, as the page rule pass runs them, at the
// builder's pitch of 14 points.
std::vector<testo::Entita> blocchi(const PaginaProva& pagina) {
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    // Findings are appended in line order and nothing merges them: two postcode lines under one
    // name give four findings, with the name twice. The 14.0 has to agree with the pages, whose
    // lines start at y 72, 86, 100 and so on.
    for (std::size_t r = 0; r < righe.size(); ++r) regole_blocco(righe, r, 14.0, entita);
    return entita;
}

// Word boxes at the builder's geometry: height 10, 5 points a character, 3 points a blank.
DocumentRect riquadro(double x0, double y0, std::size_t caratteri) {
    // The caller counts characters, not bytes: Zürich is 6 here, though its UTF-8 string has 7
    // bytes. riquadro(95, 86, 6) runs from x 95 to 125 and from y 86 to 96.
    return {x0, y0, x0 + 5.0 * static_cast<double>(caratteri), y0 + 10.0};
}

// The salutation takes the line at y 72, which puts the name at 86, the street at 100 and the
// postcode at 114 to 124. The block therefore starts at 86, not at the top of the page.
TEST(BlocchiIndirizzo, NameStreetAndPostcodeLines) {
    PaginaProva p;
    p.riga("Herrn");
    p.riga("Hans Muster");
    p.riga("Bahnhofstrasse 12");
    p.riga("8001 Zürich");
    const auto entita = blocchi(p);
    // An assertion that stops the test, because entita[0] and entita[1] below would read past the
    // end if a finding were absent.
    ASSERT_EQ(regole_testi(entita),
              (Attesi{{"ch_nome_blocco_indirizzo", "Hans Muster"},
                      {"ch_blocco_indirizzo", "Hans Muster Bahnhofstrasse 12 8001 Zürich"}}));
    const auto& nome = entita[0];
    EXPECT_EQ(nome.kind, testo::Tipo::nome_persona);
    EXPECT_EQ(nome.normalized_value, "Hans Muster");
    EXPECT_EQ(nome.reason, testo::testo_motivo("nome_blocco_registro"));
    EXPECT_FLOAT_EQ(nome.confidence, 0.6F);
    EXPECT_FALSE(nome.needs_confirmation);
    EXPECT_TRUE(nome.visible);
    // Two words of the name line, the salutation line above left out.
    EXPECT_EQ(nome.rects, (std::vector<DocumentRect>{riquadro(72, 86, 4), riquadro(95, 86, 6)}));

    const auto& blocco = entita[1];
    EXPECT_EQ(blocco.kind, testo::Tipo::indirizzo);
    EXPECT_EQ(blocco.reason, testo::testo_motivo("blocco_indirizzo"));
    EXPECT_FLOAT_EQ(blocco.confidence, 0.6F);
    // One rectangle from the name line down to the postcode line, as wide as the street.
    EXPECT_EQ(blocco.rects, (std::vector<DocumentRect>{{72, 86, 72 + 5 * 14 + 3 + 10, 124}}));
}

TEST(BlocchiIndirizzo, SalutationOnTheNameLine) {
    // One word per token (OCR) and one text run with a box per token (text layer).
    PaginaProva ocr;
    ocr.riga("Herrn Hans Muster").riga("Bahnhofstrasse 12").riga("8001 Zürich");
    PaginaProva testo_pdf;
    testo_pdf.riga({Parola("Herrn Hans Muster").con_pezzi()});
    testo_pdf.riga({Parola("Bahnhofstrasse 12").con_pezzi()});
    testo_pdf.riga({Parola("8001 Zürich").con_pezzi()});

    // Herrn takes 25 points and the blank 3, so Hans runs from 100 to 120 and Muster from 123 to
    // 153.
    const DocumentRect hans = riquadro(72 + 25 + 3, 72, 4);
    const DocumentRect muster = riquadro(hans.x1 + 3, 72, 6);
    // The two lines below the name share one box, from y 86 to 110. Its right edge is 155, that of
    // the street, the wider of the two.
    const DocumentRect via_e_npa{72, 86, 72 + 5 * 14 + 3 + 10, 110};

    const auto da_ocr = blocchi(ocr);
    ASSERT_EQ(regole_testi(da_ocr),
              (Attesi{{"ch_nome_blocco_indirizzo", "Hans Muster"},
                      {"ch_blocco_indirizzo", "Hans Muster Bahnhofstrasse 12 8001 Zürich"}}));
    EXPECT_EQ(da_ocr[0].rects, (std::vector<DocumentRect>{hans, muster})) << "from Hans on";
    // The name keeps its own boxes inside the block: one rectangle over all three lines would also
    // cover Herrn, at x 72 to 97.
    EXPECT_EQ(da_ocr[1].rects, (std::vector<DocumentRect>{hans, muster, via_e_npa}));

    const auto da_testo = blocchi(testo_pdf);
    ASSERT_EQ(regole_testi(da_testo), regole_testi(da_ocr));
    // A text run gives one box over the name's tokens, 100 to 153 with the blank between them,
    // where separate words give two boxes. The texts are equal either way; only the geometry
    // depends on how the page was drawn.
    const DocumentRect nome_intero = testo::unione(hans, muster);
    EXPECT_EQ(da_testo[0].rects, (std::vector<DocumentRect>{nome_intero}))
        << "the run's pieces from Hans on";
    EXPECT_EQ(da_testo[1].rects, (std::vector<DocumentRect>{nome_intero, via_e_npa}));
}

// The street and postcode lines are good in every row, so the name line alone decides. A rejected
// name takes the block with it: the address is not reported without its first line.
TEST(BlocchiIndirizzo, NameLinesThatMakeNoBlock) {
    struct Caso {
        std::string_view nome;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {"Muster", "one word without a salutation or label"},
        {"Hans Muster AG", "an organisation word"},
        {"Hans Peter Karl Muster Meier", "five name words"},
        {"Hans Muster CHE-123.456.788", "a company UID on the line"},
        {"anna muster", "no capitalised word"},
        {"Hans Muster 3", "a digit in a name word"},
        {"Herrn", "a salutation and nothing after it"},
        {"Name:", "a label without its value"},
    };
    // A fresh page for each row, since riga() adds to the page it is called on and earlier lines
    // would stand above the next case.
    for (const auto& caso : casi) {
        PaginaProva p;
        p.riga(caso.nome).riga("Bahnhofstrasse 12").riga("8001 Zürich");
        EXPECT_EQ(regole_testi(blocchi(p)), Attesi{}) << caso.nome << ": " << caso.perche;
    }
}

// The name is good throughout; the first three rows spoil the postcode line and the last two the
// street line. A number somewhere in the street line is not enough: 12 Bahnhofstrasse has one, but
// ahead of the street.
TEST(BlocchiIndirizzo, PostcodeLinesThatMakeNoBlock) {
    struct Caso {
        std::string_view via;
        std::string_view npa;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {"Bahnhofstrasse 12", "8001 Zürich-Oerlikon", "the locality holds a hyphen"},
        {"Bahnhofstrasse 12", "8001", "no locality after the postcode"},
        {"Bahnhofstrasse 12", "800 Zürich", "no nominal postcode"},
        {"Bahnhofstrasse", "8001 Zürich", "the line above holds no house number"},
        {"12 Bahnhofstrasse", "8001 Zürich", "the number before the street"},
    };
    for (const auto& caso : casi) {
        PaginaProva p;
        p.riga("Hans Muster").riga(caso.via).riga(caso.npa);
        EXPECT_EQ(regole_testi(blocchi(p)), Attesi{}) << caso.perche;
    }
    // From here on the texts are those of a valid block and only the position breaks it. The
    // second argument moves the street's left edge from 72 to 80, while the lines around it stay
    // at 72.
    PaginaProva disallineata;
    disallineata.riga("Hans Muster").riga("Bahnhofstrasse 12", 80).riga("8001 Zürich");
    EXPECT_EQ(regole_testi(blocchi(disallineata)), Attesi{}) << "the street line 8 points right";
    PaginaProva lontana;
    // The skipped row leaves the street further below the name than one line pitch, so the two no
    // longer count as neighbours.
    lontana.riga("Hans Muster").salta().riga("Bahnhofstrasse 12").riga("8001 Zürich");
    EXPECT_EQ(regole_testi(blocchi(lontana)), Attesi{}) << "an empty line between name and street";
}

TEST(BlocchiIndirizzo, NameWordsAfterLabelsAndParticles) {
    // Gives the text of the first finding, which is the name because it precedes its block. A dash
    // means the page gave no finding at all, neither name nor block.
    const auto nome_di = [](std::string_view riga_nome) {
        PaginaProva p;
        p.riga(riga_nome).riga("Bahnhofstrasse 12").riga("8001 Zürich");
        const auto entita = blocchi(p);
        return entita.empty() ? std::string("-") : entita.front().text;
    };
    EXPECT_EQ(nome_di("Name: Hans"), "Hans") << "a name label vouches for one name word";
    // With the label taken off, Hans is a single word with nothing to vouch for it, like the lone
    // Muster rejected above. Two words, as after Empfänger, need no such support.
    EXPECT_EQ(nome_di("Betreff: Hans"), "-") << "a label that is no name label does not";
    EXPECT_EQ(nome_di("Empfänger: Hans Muster"), "Hans Muster") << "any label is left out";
    // Lower-case words are accepted beside capitalised ones; anna muster fails because it has
    // none. These are four words, and the five of Hans Peter Karl Muster Meier are too many.
    EXPECT_EQ(nome_di("Anna de la Cruz"), "Anna de la Cruz") << "lower-case particles";
    EXPECT_EQ(nome_di("Madame Anne-Marie O'Neill"), "Anne-Marie O'Neill")
        << "hyphen and apostrophe";
    EXPECT_EQ(nome_di("Herrn Hans Muster,"), "Hans Muster") << "the comma after the name";
    EXPECT_EQ(nome_di("Sehr geehrter Herr Muster"), "Muster") << "salutations one after another";
}

TEST(BlocchiIndirizzo, StreetOnThePostcodeLine) {
    PaginaProva p;
    p.riga("Hans Muster").riga("Bahnhofstrasse 12, 8001 Zürich");
    const auto entita = blocchi(p);
    ASSERT_EQ(regole_testi(entita),
              (Attesi{{"ch_nome_blocco_indirizzo", "Hans Muster"},
                      {"ch_blocco_indirizzo", "Hans Muster Bahnhofstrasse 12, 8001 Zürich"}}));
    // No salutation has to be left out of the name line, so it can join the line below in a single
    // box.
    EXPECT_EQ(entita[1].rects.size(), 1U);
}

TEST(BlocchiIndirizzo, NominalPostcodeAndHiddenName) {
    PaginaProva p;
    p.riga({Parola("Hans").nascosta(), Parola("Muster").nascosta()});
    p.riga("Bahnhofstrasse 12");
    p.riga("1001 Lausanne");
    const auto entita = blocchi(p);
    ASSERT_EQ(entita.size(), 2U);
    // The note on invisibility is appended to the ordinary reason and does not replace it, so the
    // comparison needs both parts in this order.
    EXPECT_EQ(entita[0].reason, std::string(testo::testo_motivo("nome_blocco_nominale")) +
                                    std::string(testo::testo_motivo("invisibile")));
    EXPECT_FALSE(entita[0].visible);
    // Lower than the 0.6 of the 8001 pages. The block gets the same 0.45 although it counts as
    // visible, so the figure does not hang on the hidden flag.
    EXPECT_FLOAT_EQ(entita[0].confidence, 0.45F);
    EXPECT_TRUE(entita[1].visible) << "the street and postcode lines are visible";
    EXPECT_FLOAT_EQ(entita[1].confidence, 0.45F);
}

// A heading of an authority in the name's place gives no person's name. Its locality, the same as
// on the postcode line, becomes an address finding of its own, and the block starts at the street.
TEST(BlocchiIndirizzo, AuthorityHeadingRepeatsTheLocality) {
    PaginaProva p;
    p.riga({Parola("Gemeinde Zürich").con_pezzi()});
    p.riga({Parola("Stadthausquai 17").con_pezzi()});
    p.riga({Parola("8001 Zürich").con_pezzi()});
    const auto entita = blocchi(p);
    ASSERT_EQ(regole_testi(entita),
              (Attesi{{"ch_localita_ripetuta", "Zürich"},
                      {"ch_blocco_indirizzo", "Stadthausquai 17 8001 Zürich"}}));
    EXPECT_EQ(entita[0].kind, testo::Tipo::indirizzo);
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("loc_ripetuta"));
    // Gemeinde takes 40 points and the blank 3, so Zürich runs from 115 to 145. This needs the box
    // per token: the run's own box starts at 72.
    EXPECT_EQ(entita[0].rects, (std::vector<DocumentRect>{riquadro(72 + 40 + 3, 72, 6)}))
        << "the piece box of Zürich";
    // The street ends at 72 + 65 + 3 + 10 = 150, and the box starts at y 86, below the heading.
    EXPECT_EQ(entita[1].rects, (std::vector<DocumentRect>{{72, 86, 72 + 5 * 13 + 3 + 10, 110}}))
        << "the street and postcode lines only";
}

TEST(BlocchiIndirizzo, SenderPrefixLeftOutOfTheBlock) {
    PaginaProva p;
    p.riga("Herr Mario Rossi");
    p.riga("Comune di Lugano, Piazza Riforma 1");
    p.riga("6900 Lugano");
    const auto entita = blocchi(p);
    ASSERT_EQ(regole_testi(entita),
              (Attesi{{"ch_nome_blocco_indirizzo", "Mario Rossi"},
                      {"ch_blocco_indirizzo", "Mario Rossi Piazza Riforma 1 6900 Lugano"}}));
    // The name's words, the street after the prefix, the prefix's Lugano, then the postcode line.
    const double y_via = 86;
    // The prefix is Comune, di and Lugano with its comma, which is why 7 characters are counted
    // for the last one. Piazza starts at 156, Riforma at 189 and the house number at 227.
    const double x_piazza = 72 + 5 * 6 + 3 + 5 * 2 + 3 + 5 * 7 + 3;
    const double x_riforma = x_piazza + 5 * 6 + 3;
    const double x_uno = x_riforma + 5 * 7 + 3;
    // Vectors compare in order, so the sequence matters as well as the boxes. The prefix's Lugano,
    // from 118 to 153, is covered by a box although the block's text leaves it out; Comune and di
    // get neither.
    EXPECT_EQ(entita[1].rects,
              (std::vector<DocumentRect>{riquadro(72 + 20 + 3, 72, 5),
                                         riquadro(72 + 20 + 3 + 25 + 3, 72, 5),
                                         riquadro(x_piazza, y_via, 6),
                                         riquadro(x_riforma, y_via, 7),
                                         riquadro(x_uno, y_via, 1),
                                         riquadro(72 + 5 * 6 + 3 + 5 * 2 + 3, y_via, 7),
                                         {72, 100, 72 + 5 * 4 + 3 + 5 * 6, 110}}));
}

// Each postcode line builds its own block. For 8002 the line above serves as the street line,
// since its 12 follows a street, and its own postcode comes along in the second block's text.
TEST(BlocchiIndirizzo, TwoPostcodeLinesUnderOneName) {
    PaginaProva p;
    p.riga("Hans Muster");
    p.riga("Bahnhofstrasse 12, 8001 Zürich");
    p.riga("8002 Zürich");
    EXPECT_EQ(regole_testi(blocchi(p)),
              (Attesi{{"ch_nome_blocco_indirizzo", "Hans Muster"},
                      {"ch_blocco_indirizzo", "Hans Muster Bahnhofstrasse 12, 8001 Zürich"},
                      {"ch_nome_blocco_indirizzo", "Hans Muster"},
                      {"ch_blocco_indirizzo",
                       "Hans Muster Bahnhofstrasse 12, 8001 Zürich 8002 Zürich"}}));
}

TEST(BlocchiIndirizzo, LineHelpers) {
    EXPECT_TRUE(riga_con_civico("Bahnhofstrasse 12"));
    EXPECT_TRUE(riga_con_civico("Bahnhofstrasse 12, 8001 Zürich"));
    EXPECT_FALSE(riga_con_civico("12 Bahnhofstrasse"));
    // A number that opens the line has no street before it, so a bare postcode line does not pass
    // as a street line.
    EXPECT_FALSE(riga_con_civico("8001 Zürich"));
    EXPECT_FALSE(riga_con_civico(""));

    // The index counts tokens, not blanks: the double blank makes no empty token. Index 0 keeps
    // the whole text, and an index past the end gives an empty one.
    EXPECT_EQ(testo_dopo_token("Herrn  Hans Muster", 1), "Hans Muster");
    EXPECT_EQ(testo_dopo_token("Herrn Hans", 0), "Herrn Hans");
    EXPECT_EQ(testo_dopo_token("Herrn", 3), "");

    // Commas, semicolons and colons go from both ends in any mix, while one between words stays. A
    // text of nothing else becomes empty.
    EXPECT_EQ(togli_virgole_bordi(",;Hans Muster,:"), "Hans Muster");
    EXPECT_EQ(togli_virgole_bordi("Muster, Hans"), "Muster, Hans");
    EXPECT_EQ(togli_virgole_bordi(",,"), "");

    // A line whose words reach no further than k: the whole line's box.
    PaginaProva p;
    p.riga("Hans Muster");
    const auto righe = p.righe();
    // The two words have indices 0 and 1, so 2 lies past both. The result is the line's box, 72 to
    // 125, and not an empty list.
    EXPECT_EQ(riquadri_da_token(righe[0], 2),
              (std::vector<DocumentRect>{{72, 72, 72 + 20 + 3 + 30, 82}}));
}

}  // namespace
}  // namespace velocarta::passaggi
