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

TEST(FinestreParola, BoxReachesToWordsThatAreNoLabel) {
    // The capitalised word before the number is covered too; a label is not.
    const auto meier = pagina_run("Meier 079 123 45 67");
    const auto& pezzi = meier.parole()[0].riquadri_pezzi;
    auto entita = finestre(meier);
    ASSERT_EQ(regole_testi(entita), (Attesi{{"ch_telefono", "079 123 45 67"}}));
    EXPECT_EQ(entita[0].rects, (std::vector<DocumentRect>{meier.parole()[0].riquadro}));
    const auto tel = pagina_run("Tel. 079 123 45 67");
    entita = finestre(tel);
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_EQ(entita[0].rects.front().x0, tel.parole()[0].riquadri_pezzi[1].x0);

    // A gap of more than five piece heights before the number parts it from the name.
    auto lontano = meier.parole()[0];
    const double spostamento = 51.0 - (pezzi[1].x0 - pezzi[0].x1);
    for (std::size_t k = 1; k < lontano.riquadri_pezzi.size(); ++k) {
        lontano.riquadri_pezzi[k].x0 += spostamento;
        lontano.riquadri_pezzi[k].x1 += spostamento;
    }
    lontano.riquadro.x1 += spostamento;
    entita = finestre(std::vector{lontano});
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_EQ(entita[0].rects, (std::vector<DocumentRect>{testo::unione(
                                   lontano.riquadri_pezzi[1], lontano.riquadri_pezzi[4])}));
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
