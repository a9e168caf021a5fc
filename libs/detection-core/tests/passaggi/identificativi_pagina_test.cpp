#include "passaggi/identificativi_pagina.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "prova_passaggi.hpp"
#include "support/golden.hpp"
#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;
using testo::DocumentRect;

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

// The compact form in groups of four, as IBANs are written.
std::string in_gruppi(std::string_view compatto) {
    std::string t;
    for (std::size_t k = 0; k < compatto.size(); k += 4) {
        if (k > 0) t += ' ';
        t += compatto.substr(k, 4);
    }
    return t;
}

// Three ways a producer lays out "IBAN <groups>,": one run holding it all, one word per group,
// and two groups a word (the label in the first word with two groups), the words a height apart
// so that no glue tolerance joins them.
enum class Scrittura { una_parola, gruppo_per_gruppo, due_gruppi };
constexpr std::array SCRITTURE{Scrittura::una_parola, Scrittura::gruppo_per_gruppo,
                               Scrittura::due_gruppi};

PaginaProva pagina_iban(std::string_view gruppi, Scrittura scrittura) {
    const std::string testo = "IBAN " + std::string(gruppi) + ",";
    PaginaProva p;
    switch (scrittura) {
        case Scrittura::una_parola:
            p.riga({run(testo)});
            break;
        case Scrittura::gruppo_per_gruppo:
            p.riga(testo);
            break;
        case Scrittura::due_gruppi: {
            std::vector<Parola> parole;
            std::size_t inizio = 0;
            std::size_t blank = 0;
            for (std::size_t k = 0; k <= testo.size(); ++k) {
                if (k < testo.size() && (testo[k] != ' ' || ++blank < 3 || blank % 2 == 0))
                    continue;
                auto parola = run(std::string_view(testo).substr(inizio, k - inizio));
                parole.push_back(parole.empty() ? parola : parola.spazio(1.0));
                inizio = k + 1;
            }
            p.riga(std::move(parole));
            break;
        }
    }
    return p;
}

// What the pass gives for an IBAN laid out as `scrittura`: the label stays outside the boxes,
// and a value in several words says in how many.
struct IbanAtteso {
    std::vector<DocumentRect> riquadri;
    std::string testo;
    std::string motivo;
};

IbanAtteso iban_atteso(const PaginaProva& p, Scrittura scrittura, std::string_view valore,
                       std::string_view motivo) {
    const auto& parole = p.parole();
    const auto& prima = parole[0].riquadri_pezzi;
    IbanAtteso atteso{{}, in_gruppi(valore), std::string(motivo)};
    switch (scrittura) {
        case Scrittura::una_parola:
            atteso.riquadri = {testo::unione(prima[1], prima.back())};
            return atteso;
        case Scrittura::gruppo_per_gruppo:
            for (std::size_t w = 1; w < parole.size(); ++w)
                atteso.riquadri.push_back(parole[w].riquadro);
            atteso.testo = valore;  // the words glued
            break;
        case Scrittura::due_gruppi:
            atteso.riquadri = {testo::unione(prima[1], prima[2])};
            for (std::size_t w = 1; w < parole.size(); ++w)
                atteso.riquadri.push_back(parole[w].riquadro);
            break;
    }
    atteso.motivo +=
        " — scritto in " + std::to_string(atteso.riquadri.size()) + " pezzi di testo separati";
    return atteso;
}

TEST(IdentificativiPagina, IbansOfEveryLength) {
    struct Caso {
        std::string_view valore;
        testo::Tipo tipo;
        std::string_view codice;
        std::string_view motivo;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {"FR7630006000011234567890189", testo::Tipo::iban, "iban_internazionale", "iban_int",
         "27 characters, seven groups"},
        {"IT60X0542811101000000123456", testo::Tipo::iban, "iban_internazionale", "iban_int",
         "27, with the check letter"},
        {"MC5811222000010123456789030", testo::Tipo::iban, "iban_internazionale", "iban_int", "27"},
        {"MT87MALT011000000000MTLCAST001S", testo::Tipo::iban, "iban_internazionale", "iban_int",
         "31, eight groups with letters"},
        {"LC55HEMM000100010012001200023015", testo::Tipo::iban, "iban_internazionale", "iban_int",
         "32, eight full groups"},
        {"RU0204452560040702810412345678901", testo::Tipo::iban, "iban_internazionale", "iban_int",
         "33, the longest: nine groups"},
        {"CH9300762011623852957", testo::Tipo::iban_ch, "ch_iban", "iban_ch",
         "the Swiss form, six groups, as before"},
        {"DE89370400440532013000", testo::Tipo::iban, "iban_internazionale", "iban_int",
         "22, six groups, as before"},
    };
    for (const auto& c : casi) {
        for (const auto scrittura : SCRITTURE) {
            SCOPED_TRACE(::testing::Message() << c.valore << " (" << c.perche << "), layout "
                                              << static_cast<int>(scrittura));
            const auto p = pagina_iban(in_gruppi(c.valore), scrittura);
            const auto entita = detect_page_text(p.parole());
            if (entita.size() != 1) {
                ADD_FAILURE() << "one IBAN expected:\n" << prova::elenco_entita(entita);
                continue;
            }
            const auto& e = entita[0];
            const auto atteso = iban_atteso(p, scrittura, c.valore, testo::testo_motivo(c.motivo));
            EXPECT_EQ(e.kind, c.tipo);
            EXPECT_EQ(e.rule_code, c.codice);
            EXPECT_EQ(e.text, atteso.testo);
            EXPECT_EQ(e.normalized_value, c.valore);
            EXPECT_EQ(e.reason, atteso.motivo);
            EXPECT_EQ(e.rects, atteso.riquadri);
            EXPECT_TRUE(e.visible);
        }
    }
}

TEST(IdentificativiPagina, LongRunsThatAreNoIban) {
    struct Caso {
        std::string_view testo;
        Attesi attesi;
        std::string_view perche;
    };
    const Caso casi[] = {
        {"FR77 3000 6000 0112 3456 7890 189", {}, "seven groups, check digits wrong"},
        {"RU03 0445 2560 0407 0281 0412 3456 7890 1", {}, "nine groups, check digits wrong"},
        {"CH70 75 12 34 56 9 0", {}, "seven pieces of an EGRID: no IBAN, so no longer window"},
    };
    for (const auto& c : casi) {
        for (const auto scrittura : SCRITTURE) {
            SCOPED_TRACE(::testing::Message() << c.testo << " (" << c.perche << "), layout "
                                              << static_cast<int>(scrittura));
            const auto p = pagina_iban(c.testo, scrittura);
            EXPECT_EQ(regole_testi(detect_page_text(p.parole())), c.attesi);
        }
    }
    // A phone number or a number run of seven groups gives what the six-token windows give.
    EXPECT_EQ(regole_testi(detect_page_text(pagina_run("Tel. 079 123 45 67 12 34 56").parole())),
              (Attesi{{"ch_telefono", "079 123 45 67"}}));
    EXPECT_EQ(regole_testi(
                  detect_page_text(pagina_run("Nr. 4111 1111 1111 1111 2222 3333 4444").parole())),
              (Attesi{{"carta_luhn", "4111 1111 1111 1111"}}));
}

// A police report whose text layer gives one word per line: the French IBAN of seven groups in
// the running text was missed while the German one of six on the next line was found.
TEST(IdentificativiPagina, LongIbanInALineOfRunningText) {
    PaginaProva p;
    righe_pdf(p, {"banque française d'Annemasse, IBAN FR76 3000 4013 2800 0102 9384 777, qui a "
                  "été débité",
                  "IBAN DE89 3704 0044 0532 0130 00 sur le compte allemand"});
    const auto entita = detect_page_text(p.parole());
    ASSERT_EQ(regole_testi(entita),
              (Attesi{{"iban_internazionale", "FR76 3000 4013 2800 0102 9384 777"},
                      {"iban_internazionale", "DE89 3704 0044 0532 0130 00"}}));
    EXPECT_EQ(entita[0].kind, testo::Tipo::iban);
    EXPECT_EQ(entita[0].normalized_value, "FR7630004013280001029384777");
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("iban_int"));
    // The box covers the value's own groups with the comma glued to the last one; the words of
    // the sentence around it stay outside.
    const auto& francese = p.parole()[0].riquadri_pezzi;
    EXPECT_EQ(entita[0].rects,
              (std::vector<DocumentRect>{testo::unione(francese[4], francese[10])}));
    const auto& pezzi = p.parole()[1].riquadri_pezzi;
    EXPECT_EQ(entita[1].rects, (std::vector<DocumentRect>{testo::unione(pezzi[1], pezzi[6])}));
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

// Sentences as a court writes them, each with one value in its middle, at its start or at its
// end, or written together with its label.
constexpr std::string_view FRASI_IDENTIFICATIVI[] = {
    "Die Klägerin ist unter 044 123 45 67 erreichbar, Frist bis 12. Juni 2024.",
    "Zahlungen auf CH93 0076 2011 6238 5295 7 gemäss Urteil vom 3. Mai 2023.",
    "Die Versicherte mit 756.1234.5678.97 erhielt am 9. Juli 2021 Fr. 800.",
    "Die Schuldnerin mit CHE-109.179.325 haftet nach Art. 41 OR solidarisch.",
    "Das Grundstück CH707512345690 liegt gemäss Plan Nr. 7 am See.",
    "Bezahlt wurde mit 4111 1111 1111 1111 am Schalter der Post am 2. Mai.",
    "Das Fahrzeug ZH 123456 wurde am 4. April 2024 nach Art. 90 SVG kontrolliert.",
    "Die Eingabe von anna.muster@example.ch ging am 15. Januar 2024 fristgerecht ein.",
    "Sie wohnt in 9400 Rorschach seit dem 1. Juni 2022 allein.",
    "044 987 65 43 ist laut Eingabe vom 3. Mai die Nummer der Kanzlei.",
    "CH56 0483 5012 3456 7800 9 ist das Konto für den Vorschuss von Fr. 900.",
    "Den Vorschuss von Fr. 1500 überweisen Sie bis 30. Juni auf CH93 0076 2011 6238 5295 7",
    "Für Rückfragen zur Verfügung vom 5. Mai erreichen Sie uns unter 044 555 12 34",
    "Kontakt Tel.+41 44 321 54 76 bis Freitag, 14. Juni, jeweils vormittags.",
    "Überweisung an IBAN:CH56 0483 5012 3456 7800 9 innert 30 Tagen ab Zustellung.",
};

// Each sentence as one text run, the way browsers and office suites draw a line: one page word
// whose piece boxes are its tokens.
TEST(IdentificativiPaginaGolden, FrasiInUnTratto) {
    confronta("passaggi/golden/frasi_in_un_tratto.txt",
              pagina_di_frasi(FRASI_IDENTIFICATIVI, Forma::un_tratto));
}

// The same sentences drawn word by word.
TEST(IdentificativiPaginaGolden, FrasiParolaPerParola) {
    confronta("passaggi/golden/frasi_parola_per_parola.txt",
              pagina_di_frasi(FRASI_IDENTIFICATIVI, Forma::parola_per_parola));
}

}  // namespace
}  // namespace velocarta::passaggi
