#include "passaggi/finestre_parola.hpp"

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

std::vector<testo::Entita> finestre(std::span<const testo::ParolaPagina> parole) {
    const auto righe = testo::costruisci_righe(parole);
    std::vector<testo::Entita> entita;
    finestre_parole(parole, righe, entita);
    return entita;
}
std::vector<testo::Entita> finestre(const PaginaProva& p) {
    return finestre(p.parole());
}

TEST(FinestreParola, ValueAfterALabelInOneWord) {
    const auto p = pagina_run("IBAN: CH93 0076 2011 6238 5295 7");
    const auto entita = finestre(p);
    ASSERT_EQ(entita.size(), 1U);
    const auto& e = entita[0];
    EXPECT_EQ(e.kind, testo::Tipo::iban_ch);
    EXPECT_EQ(e.rule_code, "ch_iban");
    EXPECT_EQ(e.text, "CH93 0076 2011 6238 5295 7");
    EXPECT_EQ(e.normalized_value, "CH9300762011623852957");
    EXPECT_EQ(e.reason, testo::testo_motivo("iban_ch"));
    EXPECT_FLOAT_EQ(e.confidence, 1.0F);
    EXPECT_TRUE(e.visible);
    EXPECT_FALSE(e.needs_confirmation);
    const auto& pezzi = p.parole()[0].riquadri_pezzi;
    EXPECT_EQ(e.rects, (std::vector<DocumentRect>{testo::unione(pezzi[1], pezzi[6])}))
        << "the label stays outside the box";
}

TEST(FinestreParola, TheBoxIsTheValuesOwnTokens) {
    // A word of the text layer that is a whole line, as browsers and office suites draw it: the
    // value's box covers its own tokens, with a label or punctuation glued to them, and no other
    // word of the line; a label, a particle, a name or a wide gap beside it changes nothing.
    struct Caso {
        std::string_view riga;
        std::string_view valore;
        std::size_t primo, ultimo;  // the value's tokens in the line
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {"Meier 079 123 45 67", "079 123 45 67", 1, 4, "a capitalised word before it"},
        {"Tel. 079 123 45 67", "079 123 45 67", 1, 4, "a label written apart"},
        {"rufen Sie von 079 123 45 67 an", "079 123 45 67", 3, 6, "a particle before it"},
        {"Die Klägerin ist unter 044 123 45 67 erreichbar, Frist bis 12. Juni.", "044 123 45 67", 4,
         7, "the middle of a sentence"},
        {"044 123 45 67 ist die Nummer der Kanzlei.", "044 123 45 67", 0, 3, "its start"},
        {"Zahlungen gehen auf CH93 0076 2011 6238 5295 7", "CH93 0076 2011 6238 5295 7", 3, 8,
         "its end"},
        {"Konto CH93 0076 2011 6238 5295 7. Danke", "CH93 0076 2011 6238 5295 7", 1, 6,
         "a full stop glued to the last group"},
        {"Kontakt Tel.+41 44 321 54 76 bis Freitag", "+41 44 321 54 76", 1, 5,
         "a label glued to it, in the box"},
        {"Überweisung an IBAN:CH56 0483 5012 3456 7800 9 innert 30 Tagen",
         "CH56 0483 5012 3456 7800 9", 2, 7, "an IBAN glued to its label"},
        {"Sie wohnt in 9400 Rorschach seit 2022", "9400", 3, 3, "a postcode without its locality"},
    };
    for (const auto& caso : casi) {
        const auto p = pagina_run(caso.riga);
        const auto entita = finestre(p);
        ASSERT_EQ(entita.size(), 1U) << caso.riga;
        EXPECT_EQ(entita[0].text, caso.valore) << caso.perche;
        const auto& pezzi = p.parole()[0].riquadri_pezzi;
        EXPECT_EQ(entita[0].rects,
                  (std::vector<DocumentRect>{testo::unione(pezzi[caso.primo], pezzi[caso.ultimo])}))
            << caso.perche;
    }
}

TEST(FinestreParola, WindowsOfSingleBlanks) {
    // Two blanks or a tab part the number: no window holds it whole.
    EXPECT_EQ(regole_testi(finestre(pagina_run("079  123 45 67"))), Attesi{});
    EXPECT_EQ(regole_testi(finestre(pagina_run("079\t123 45 67"))), Attesi{});
    EXPECT_EQ(regole_testi(finestre(pagina_run("079 123 45 67"))),
              (Attesi{{"ch_telefono", "079 123 45 67"}}));
}

TEST(FinestreParola, AWindowConsumesItsTokens) {
    // The UID with its register suffix is one finding; the UID alone inside it is not tried.
    EXPECT_EQ(regole_testi(finestre(pagina_run("UID CHE-109.179.325 MWST"))),
              (Attesi{{"ch_uid", "CHE-109.179.325 MWST"}}));
    // A postcode that its line does not confirm takes nothing: the next start is tried.
    EXPECT_EQ(regole_testi(finestre(pagina_run("2019 8001 Zürich"))), (Attesi{{"ch_npa", "8001"}}));
    EXPECT_EQ(regole_testi(finestre(pagina_run("Jahr 2019, Seite 4"))), Attesi{});
}

TEST(FinestreParola, WholeWordsAndWordsWithoutPieceBoxes) {
    PaginaProva senza_pezzi;
    senza_pezzi.riga({Parola("IBAN: CH93 0076 2011 6238 5295 7")});
    auto entita = finestre(senza_pezzi);
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_EQ(entita[0].rects, (std::vector<DocumentRect>{senza_pezzi.parole()[0].riquadro}));

    const auto intera = pagina_run("756.1234.5678.97");
    entita = finestre(intera);
    ASSERT_EQ(regole_testi(entita), (Attesi{{"ch_avs", "756.1234.5678.97"}}));
    EXPECT_EQ(entita[0].rects, (std::vector<DocumentRect>{intera.parole()[0].riquadro}));
}

TEST(FinestreParola, HiddenLayer) {
    PaginaProva p;
    p.riga({Parola("anna.muster@example.ch").nascosta()});
    const auto entita = finestre(p);
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_EQ(entita[0].reason, std::string(testo::testo_motivo("email_forma")) +
                                    std::string(testo::testo_motivo("invisibile")));
    EXPECT_FALSE(entita[0].visible);
}

}  // namespace
}  // namespace velocarta::passaggi
