#include "passaggi/identificativi_pagina.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prova_passaggi.hpp"
#include "support/golden.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;

TEST(IdentificativiPagina, EmptyPage) {
    EXPECT_TRUE(detect_page_text({}).empty());
}

TEST(IdentificativiPagina, EachValueOnce) {
    // Written in groups over two runs: only the token segments find it, once.
    PaginaProva p;
    p.riga({run("IBAN CH93 0076"), run("2011 6238 5295 7")});
    // One run: the word windows find it; the later stages find nothing new.
    p.riga({run("Konto CH93 0076 2011 6238 5295 7")});
    // Group by group: the IBAN pieces find it, the token segments see the same boxes.
    p.riga("CH93 0076 2011 6238 5295 7");
    const auto entita = detect_page_text(p.parole());
    EXPECT_EQ(regole_testi(entita), (Attesi{{"ch_iban", "CH93 0076 2011 6238 5295 7"},
                                            {"ch_iban", "CH9300762011623852957"},
                                            {"ch_iban", "CH93 0076 2011 6238 5295 7"}}));
    for (const auto& e : entita) EXPECT_FALSE(e.needs_confirmation) << e.text;
}

// Whole pages, each listing every identifier finding with its boxes.
void confronta(std::string_view nome, const PaginaProva& pagina) {
    EXPECT_TRUE(prova::uguale_al_golden(
        nome, prova::elenco_entita(detect_page_text(pagina.parole()), prova::Riquadri::con)));
}

// A letterhead and its footer: phone numbers in every written form, e-mail addresses with and
// without a label, a UID with its register suffix, the firm's postcode and a year that is none.
TEST(IdentificativiPaginaGolden, Briefkopf) {
    PaginaProva p;
    righe_pdf(p, {
                     "Muster Treuhand AG",
                     "Bahnhofstrasse 12, 8001 Zürich",
                     "Tel. +41 44 123 45 67 Fax 044 123 45 68",
                     "Mobile 079 123 45 67 / +41 (0)79 765 43 21",
                     "Tél. 41 79 555 66 77 ou 079.888.99.00",
                     "E-Mail: info@muster-treuhand.ch, anna.muster@example.ch",
                     "UID CHE-109.179.325 MWST",
                     "Gegründet 1998, seit 2019 in Zürich",
                 });
    confronta("passaggi/golden/briefkopf.txt", p);
}

// A payment slip: a QR-IBAN in one run, a Swiss IBAN drawn group by group, an IBAN in groups
// over two runs, the debtor's postcode at the end of its line with the locality in the next
// cell.
TEST(IdentificativiPaginaGolden, PolizzaDiPagamento) {
    PaginaProva p(0, 8.0, 11.0);
    righe_pdf(p, {"Ricevuta", "Conto / Pagabile a", "CH44 3199 9123 0008 8901 2"});
    p.riga("CH93 0076 2011 6238 5295 7");
    p.riga({run("IBAN DE89 3704"), run("0044 0532 0130 00")});
    righe_pdf(p, {"Pagabile da", "Pia-Maria Rutschmann-Schnyder", "Grosse Marktgasse 28"});
    p.riga({run("9400"), run("Rorschach").a(110)});
    righe_pdf(p, {"Importo CHF 1 949.75"});
    confronta("passaggi/golden/polizza_pagamento.txt", p);
}

// An Italian insurance form: AVS numbers in the new and the old form (dotted, and with blanks
// after its label), a payment card, a licence plate, an EGRID and a hidden-layer value.
TEST(IdentificativiPaginaGolden, ModuloAssicurazione) {
    PaginaProva p;
    righe_pdf(p, {
                     "Numero AVS: 756.1234.5678.97",
                     "Vecchio numero AVS 123.45.678.901",
                     "AVS 987 65 432 109",
                     "Carta di credito 4111 1111 1111 1111",
                     "Targa del veicolo TI 123456, rimorchio GE 1.234 CD",
                     "Fondo EGRID CH 7075 1234 5690 a 6900 Lugano",
                 });
    p.riga({Parola("Tel. 091 123 45 67").con_pezzi().nascosta()});
    confronta("passaggi/golden/modulo_assicurazione.txt", p);
}

// Values a producer drew in pieces: an e-mail address whose parts touch, a phone number whose
// last digits were set in another run, an address with a space before its domain, and the same
// words a blank apart.
TEST(IdentificativiPaginaGolden, ValoriInPezzi) {
    PaginaProva p;
    p.riga({run("Kontakt: anna.muster"), Parola("@example.ch").spazio(0)});
    p.riga({run("Telefon 079 123 4"), Parola("5 67").spazio(0)});
    p.riga({run("mail: hans"), Parola(".meier@").spazio(0.3), Parola("beispiel.ch").spazio(0)});
    p.riga({run("bitte rufen Sie 044"), run("123 45 67").spazio(1.2), run("an")});
    confronta("passaggi/golden/valori_in_pezzi.txt", p);
}

}  // namespace
}  // namespace velocarta::passaggi
