/*
 * Glues words drawn next to each other back into one value and checks what is found. One stage
 * takes IBANs out of the lines piece by piece; the other rebuilds the text of a single line at a
 * given gap tolerance and adds its findings to a vector that already holds earlier ones. Because
 * that vector is shared between calls, a longer value can replace a shorter one, and a value met
 * at two tolerances must stay single. The last test checks the replacement rule alone, on
 * hand-made boxes, without a page.
 */
#include "passaggi/identificativi_divisi.hpp"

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

// Both notes begin with a blank because they are appended directly to the reason text. The number
// counts the words that make up the value, so "CH93 0076 2011 6238 5295 7" gives 6.
const std::string PEZZI_6 = " — scritto in 6 pezzi di testo separati";
const std::string PEZZI_2 = " — scritto in 2 pezzi di testo separati";

std::vector<testo::Entita> iban(const PaginaProva& p) {
    return pezzi_iban(p.righe());
}

// The rebuilt-text stage over the page's first line, at each tolerance given.
std::vector<testo::Entita> ricostruito(const PaginaProva& p, std::vector<double> tolleranze,
                                       std::vector<testo::Entita> entita = {}) {
    // front() needs a page with at least one line. The same vector goes through each tolerance in
    // turn, so a later pass sees what the earlier ones left, and the order of the tolerances
    // matters. The result is returned by value, so callers may pass a temporary page.
    const auto righe = p.righe();
    for (const double t : tolleranze) testo_ricostruito(righe.front(), t, entita);
    return entita;
}

// The text of a value built from pieces is the words joined without blanks: five groups of four
// and a last one of 1 give the 21 characters of the Swiss form. The size is asserted before
// entita[0] is read.
TEST(IdentificativiDivisi, IbanDrawnGroupByGroup) {
    PaginaProva p;
    p.riga("CH93 0076 2011 6238 5295 7");
    const auto entita = iban(p);
    ASSERT_EQ(regole_testi(entita), (Attesi{{"ch_iban", "CH9300762011623852957"}}));
    EXPECT_EQ(entita[0].kind, testo::Tipo::iban_ch);
    EXPECT_EQ(entita[0].reason, std::string(testo::testo_motivo("iban_ch")) + PEZZI_6);
    std::vector<DocumentRect> riquadri;
    for (const auto& parola : p.parole()) riquadri.push_back(parola.riquadro);
    EXPECT_EQ(entita[0].rects, riquadri) << "one box per word";
    EXPECT_TRUE(entita[0].visible);

    // One hidden word among six is enough to make the whole finding not visible. Its reason then
    // carries both notes, first the pieces, then the hidden layer.
    PaginaProva nascosta;
    nascosta.riga({Parola("DE89"), Parola("3704"), Parola("0044").nascosta(), Parola("0532"),
                   Parola("0130"), Parola("00")});
    const auto estera = iban(nascosta);
    ASSERT_EQ(regole_testi(estera), (Attesi{{"iban_internazionale", "DE89370400440532013000"}}));
    EXPECT_EQ(estera[0].reason, std::string(testo::testo_motivo("iban_int")) + PEZZI_6 +
                                    std::string(testo::testo_motivo("invisibile")));
    EXPECT_FALSE(estera[0].visible);
}

TEST(IdentificativiDivisi, IbanPiecesOnly) {
    // A word with an inner blank is never a piece; what the rest spells is no IBAN.
    PaginaProva interna;
    // The first word holds two groups and drops out, which leaves "2011623852957", a run of digits
    // without a country code.
    interna.riga({Parola("CH93 0076").con_pezzi(), Parola("2011"), Parola("6238"), Parola("5295"),
                  Parola("7")});
    EXPECT_EQ(regole_testi(iban(interna)), Attesi{});
    // A card number or a phone number in pieces is another stage's.
    PaginaProva carta;
    carta.riga("4111 1111 1111 1111");
    EXPECT_EQ(regole_testi(iban(carta)), Attesi{});
    PaginaProva telefono;
    telefono.riga("079 123 45 67");
    EXPECT_EQ(regole_testi(iban(telefono)), Attesi{});
    // The IBAN starts after other words of the line.
    PaginaProva dopo;
    // Eight words are drawn and six boxes come back, so "Konto:" and "bei" stay outside. at()
    // throws when nothing was found, which fails the test instead of reading past the end.
    dopo.riga("Konto: CH93 0076 2011 6238 5295 7 bei");
    EXPECT_EQ(iban(dopo).at(0).rects.size(), 6U);
}

TEST(IdentificativiDivisi, EmailGluedFromPieces) {
    // The gap is given as a share of the word height, the same measure as the tolerance: 0.0 means
    // that the two words touch.
    const auto pagina = [](double spazio) {
        PaginaProva p;
        p.riga({Parola("anna.muster"), Parola("@example.ch").spazio(spazio)});
        return p;
    };
    const Attesi email{{"email", "anna.muster@example.ch"}};
    const auto toccanti = ricostruito(pagina(0.0), {0.15});
    EXPECT_EQ(regole_testi(toccanti), email);
    ASSERT_EQ(toccanti.size(), 1U);
    EXPECT_EQ(toccanti[0].rects.size(), 2U);
    EXPECT_EQ(toccanti[0].reason, std::string(testo::testo_motivo("email_forma")) + PEZZI_2);

    // A gap of 0.3 is wider than the tolerance 0.15 and narrower than 0.45, so the same page gives
    // nothing in the first call and the whole address in the second.
    EXPECT_EQ(regole_testi(ricostruito(pagina(0.3), {0.15})), Attesi{}) << "a blank apart";
    EXPECT_EQ(regole_testi(ricostruito(pagina(0.3), {0.45})), email) << "the looser tolerance";

    PaginaProva sovrapposte;
    // a() sets the second word at a fixed x that falls inside the first one. The overlap rules out
    // joining at either tolerance, although the two texts together would spell an address.
    sovrapposte.riga({Parola("anna.muster"), Parola("@example.ch").a(74)});
    EXPECT_EQ(regole_testi(ricostruito(sovrapposte, {0.15, 0.45})), Attesi{})
        << "words drawn on top of each other";
}

TEST(IdentificativiDivisi, OneValueAddedOnce) {
    PaginaProva p;
    // Neither word holds the full number; joined without a gap they read "079 123 45 67". The pass
    // at 0.45 finds it again over the same two boxes and must leave the first finding as the only
    // one.
    p.riga({Parola("079 123 4"), Parola("5 67").spazio(0.0)});
    EXPECT_EQ(regole_testi(ricostruito(p, {0.15, 0.45})),
              (Attesi{{"ch_telefono", "079 123 45 67"}}))
        << "found at both tolerances with the same boxes";

    // A value inside one word is left to the word windows.
    PaginaProva una;
    // The gap of 1.0 is far beyond 0.15, so the address is never joined with its neighbour and
    // lies in a single word.
    una.riga({Parola("anna@example.ch"), Parola("Muster").spazio(1.0)});
    EXPECT_EQ(regole_testi(ricostruito(una, {0.15})), Attesi{});
}

// A value that fills one word is still reported by this stage when its label stands in the word
// before it. Text and box cover the value only, not the label, and a single box means that the
// reason gets no pieces note.
TEST(IdentificativiDivisi, LabelledValuesInOneWord) {
    PaginaProva tel;
    tel.riga({Parola("Tel."), Parola("41 79 123 45 67").con_pezzi()});
    const auto telefono = ricostruito(tel, {0.15});
    ASSERT_EQ(regole_testi(telefono), (Attesi{{"ch_telefono", "41 79 123 45 67"}}));
    EXPECT_EQ(telefono[0].reason, testo::testo_motivo("telefono")) << "no pieces note";
    EXPECT_EQ(telefono[0].rects, (std::vector<DocumentRect>{tel.parole()[1].riquadro}));

    PaginaProva ahv;
    ahv.riga({Parola("AHV-Nr."), Parola("123 45 678 901").con_pezzi()});
    EXPECT_EQ(regole_testi(ricostruito(ahv, {0.15})),
              (Attesi{{"ch_avs_vecchio_etichetta", "123 45 678 901"}}));
}

// The word after the postcode decides. "CH-" and "8001" touch and join to "CH-8001" in both pages,
// but only a locality behind them makes it a finding, and the locality stays out of the text.
TEST(IdentificativiDivisi, PostcodeBeforeALocality) {
    const auto pagina = [](std::string_view dopo) {
        PaginaProva p;
        p.riga({Parola("CH-"), Parola("8001").spazio(0.0), Parola(dopo)});
        return p;
    };
    EXPECT_EQ(regole_testi(ricostruito(pagina("Zürich"), {0.15})), (Attesi{{"ch_npa", "CH-8001"}}));
    EXPECT_EQ(regole_testi(ricostruito(pagina("Franken"), {0.15})), Attesi{});
}

// The vector starts with the shorter address, as a stage looking at single words would leave it,
// with the box of the second word only. The rebuilt address covers both words and contains the
// shorter text, so the old finding has to go and exactly one remains.
TEST(IdentificativiDivisi, LongerEmailSupersedesShorter) {
    PaginaProva p;
    p.riga({Parola("anna."), Parola("muster@example.ch").spazio(0.0)});
    const auto& dominio = p.parole()[1];
    std::vector<testo::Entita> prima{testo::nuova_entita(
        testo::Tipo::email, 0, {dominio.riquadro}, "muster@example.ch", "muster@example.ch",
        "email", std::string(testo::testo_motivo("email_forma")), 0.85F, true)};
    EXPECT_EQ(regole_testi(ricostruito(p, {0.15}, prima)),
              (Attesi{{"email", "anna.muster@example.ch"}}));
}

TEST(IdentificativiDivisi, WhatASupersededEntityIs) {
    // Cases with two new boxes use a and b; c lies apart from both and stands for a finding
    // elsewhere on the page.
    const DocumentRect a{0, 0, 10, 10};
    const DocumentRect b{12, 0, 20, 10};
    const DocumentRect c{30, 0, 40, 10};
    // The same string serves as text and as normalized value, so the two cannot disagree in a
    // case.
    const auto entita = [](testo::Tipo tipo, std::string valore, std::vector<DocumentRect> r,
                           std::uint32_t pagina = 0) {
        return testo::nuova_entita(tipo, pagina, std::move(r), valore, valore, "x", "x", 1.0F,
                                   true);
    };
    using testo::Tipo;
    // esistente is the finding that may be dropped; tipo, valore and nuovi describe the one that
    // would replace it.
    struct Caso {
        testo::Entita esistente;
        Tipo tipo;
        std::string valore;
        std::vector<DocumentRect> nuovi;
        bool atteso;
        std::string_view perche;
    };
    const Caso casi[] = {
        {entita(Tipo::telefono, "+41791234567", {a}),
         Tipo::telefono,
         "+41791234567",
         {a, b},
         true,
         "the same value, its box among the new ones"},
        {entita(Tipo::telefono, "+41791234567", {c}),
         Tipo::telefono,
         "+41791234567",
         {a, b},
         false,
         "a box elsewhere"},
        {entita(Tipo::telefono, "+41791234567", {}),
         Tipo::telefono,
         "+41791234567",
         {a},
         true,
         "no box at all"},
        {entita(Tipo::telefono, "+41791234567", {a, b}),
         Tipo::telefono,
         "+41791234567",
         {a, b},
         false,
         "as many boxes"},
        {entita(Tipo::telefono, "+41791234567", {a}, 1),
         Tipo::telefono,
         "+41791234567",
         {a, b},
         false,
         "another page"},
        {entita(Tipo::telefono, "+41791234567", {a}),
         Tipo::npa_ch,
         "+41791234567",
         {a, b},
         false,
         "another kind"},
        {entita(Tipo::email, "b@c.ch", {b}),
         Tipo::email,
         "a.b@c.ch",
         {a, b},
         true,
         "an e-mail address inside the new one"},
        {entita(Tipo::email, "b@c.ch", {b}),
         Tipo::email,
         "a.b@c.ch",
         {},
         false,
         "a new address without boxes"},
        {entita(Tipo::email, "x@c.ch", {b}),
         Tipo::email,
         "a.b@c.ch",
         {a, b},
         false,
         "not inside the new one"},
    };
    // The new value is on page 0 in each case, so an old finding made with page 1 is the one from
    // another page.
    for (const auto& caso : casi) {
        EXPECT_EQ(superata_da_nuova(caso.esistente, caso.tipo, 0, caso.valore, caso.nuovi),
                  caso.atteso)
            << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::passaggi
