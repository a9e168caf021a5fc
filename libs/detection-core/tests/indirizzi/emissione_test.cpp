/*
 * Exercises the last step of address detection, where a token range becomes an entity or is folded
 * into one already emitted. emetti_indirizzo trims a leading label, compares the boxes with the
 * list, and then adds an entity, leaves a covering one in place or enlarges a partly overlapping
 * one. riquadri_coincidenti makes that comparison by walking the list, and IndirizziEmessi answers
 * the same question through an index. The entity list is the shared state, so the order of calls
 * within a test matters.
 */
#include "indirizzi/emissione.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "indirizzi/linea_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::Parola;

// Builds a strong finding over the half-open token range from inizio up to but not including fine.
// Tests that need a weak one or another rule change the returned value.
RilevamentoIndirizzo rilevamento(std::size_t inizio, std::size_t fine, bool da_confermare = false) {
    return {"ch_via_riga_npa", testo::testo_motivo("via_riga_npa"), inizio, fine, true,
            da_confermare};
}

// The test words start at (72, 72), with 5 pt per character, 3 pt between words and a height of 10
// pt. "Bahnhofstrasse" has 14 characters and spans 72 to 142; "12" follows from 145 to 155. Each
// word keeps its own box.
TEST(EmettiIndirizzo, ANewEntityOverTheRange) {
    const LineaProva riga("Bahnhofstrasse 12 8000 Zürich");
    std::vector<testo::Entita> entita;
    emetti_indirizzo(riga.parole(), riga.token(), rilevamento(0, 2, true), entita);
    ASSERT_EQ(entita.size(), 1U);
    const auto& e = entita[0];
    EXPECT_EQ(e.kind.valore, testo::Tipo::indirizzo);
    EXPECT_EQ(e.text, "Bahnhofstrasse 12");
    EXPECT_EQ(e.normalized_value, "Bahnhofstrasse 12");
    EXPECT_EQ(e.rule_code, "ch_via_riga_npa");
    EXPECT_EQ(e.reason, testo::testo_motivo("via_riga_npa"));
    EXPECT_FLOAT_EQ(e.confidence, 0.6F);
    EXPECT_TRUE(e.needs_confirmation);
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.rects, (std::vector<testo::DocumentRect>{{72, 72, 142, 82}, {145, 72, 155, 82}}));

    // Strength alone sets the confidence, 0.45 against 0.6. Token 3 is "Zürich", whose box does
    // not touch the street, so a second entity appears instead of a merge.
    auto debole = rilevamento(3, 4);
    debole.forte = false;
    emetti_indirizzo(riga.parole(), riga.token(), debole, entita);
    ASSERT_EQ(entita.size(), 2U);
    EXPECT_FLOAT_EQ(entita[1].confidence, 0.45F);
    // The line has four tokens: the range 2 to 2 is empty and 3 to 9 runs past the end. Both are
    // dropped whole, not clipped to the tokens that exist.
    emetti_indirizzo(riga.parole(), riga.token(), rilevamento(2, 2), entita);
    emetti_indirizzo(riga.parole(), riga.token(), rilevamento(3, 9), entita);
    EXPECT_EQ(entita.size(), 2U) << "empty and out-of-range findings emit nothing";
}

TEST(EmettiIndirizzo, ALeadingLabelWordIsLeftOut) {
    struct Caso {
        std::string_view riga;
        std::size_t inizio;
        std::size_t fine;
        std::string_view testo;
        std::string_view perche;
    };
    // At most the first token of the range goes, and only if another remains, so a finding never
    // becomes empty. A colon marks "Name:" as a label, but street words and numbers keep their
    // place in spite of it, because there the first token is part of the address itself.
    constexpr Caso casi[] = {
        {"Domicilio: Bahnhofstrasse 12", 0, 3, "Bahnhofstrasse 12", "a label word"},
        {"Wohnort Zürich", 0, 2, "Zürich", "a label word without a colon"},
        {"Domicilio: Bahnhofstrasse 12", 1, 3, "Bahnhofstrasse 12", "not at the start"},
        {"Name: Bahnhofstrasse 12", 0, 3, "Bahnhofstrasse 12", "a word written as a label"},
        {"Bahnhofstrasse: 12", 0, 2, "Bahnhofstrasse: 12", "a street word with a colon stays"},
        {"Rue: 12", 0, 2, "Rue: 12", "a French street word with a colon stays"},
        {"12: Bahnhofstrasse", 0, 2, "12: Bahnhofstrasse", "a number with a colon stays"},
        {"Domicilio: Zürich", 0, 2, "Zürich", "two tokens give one"},
        {"Domicilio:", 0, 1, "Domicilio:", "a one-token finding keeps its token"},
    };
    for (const auto& caso : casi) {
        const LineaProva riga(caso.riga);
        std::vector<testo::Entita> entita;
        emetti_indirizzo(riga.parole(), riga.token(), rilevamento(caso.inizio, caso.fine), entita);
        ASSERT_EQ(entita.size(), 1U) << caso.perche;
        EXPECT_EQ(entita[0].text, caso.testo) << caso.perche;
    }
}

TEST(EmettiIndirizzo, HiddenWordsCarryTheSuffix) {
    // The suffix and the hidden state need every word of the finding to be invisible; a single
    // visible "12" is enough to make the whole entity visible.
    const LineaProva nascoste({Parola("Bahnhofstrasse").nascosta(), Parola("12").nascosta()});
    const LineaProva una({Parola("Bahnhofstrasse").nascosta(), "12"});
    std::vector<testo::Entita> entita;
    emetti_indirizzo(nascoste.parole(), nascoste.token(), rilevamento(0, 2), entita);
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_EQ(entita[0].reason, std::string(testo::testo_motivo("via_riga_npa")) +
                                    std::string(testo::testo_motivo("invisibile")));
    EXPECT_FALSE(entita[0].visible);
    std::vector<testo::Entita> altre;
    emetti_indirizzo(una.parole(), una.token(), rilevamento(0, 2), altre);
    ASSERT_EQ(altre.size(), 1U);
    EXPECT_EQ(altre[0].reason, testo::testo_motivo("via_riga_npa"));
    EXPECT_TRUE(altre[0].visible);
}

// The four calls share one list and build on each other: doubtful entity, doubtful repeat, sure
// repeat, doubtful repeat. Changing their order would change what each check proves about
// needs_confirmation.
TEST(EmettiIndirizzo, ASecondFindingFoldsIntoTheFirst) {
    const LineaProva riga("Bahnhofstrasse 12 8000 Zürich");
    // Within 0.5 pt of the entity's boxes.
    const LineaProva vicina({Parola("Bahnhofstrasse").a(71.6).giu(0.4)});
    std::vector<testo::Entita> entita;
    emetti_indirizzo(riga.parole(), riga.token(), rilevamento(0, 2, true), entita);
    const auto id = entita[0].id;

    emetti_indirizzo(vicina.parole(), vicina.token(), rilevamento(0, 1, true), entita);
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_TRUE(entita[0].needs_confirmation) << "a doubtful finding never sets or clears doubt";

    // Code and reason differ on purpose, so that the checks below can show that the entity keeps
    // those of the finding that came first.
    auto altra = rilevamento(1, 2);
    altra.codice = "ch_via_lessico";
    altra.motivo = testo::testo_motivo("via_lessico");
    emetti_indirizzo(riga.parole(), riga.token(), altra, entita);
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_FALSE(entita[0].needs_confirmation) << "a sure finding clears the doubt";
    EXPECT_EQ(entita[0].id, id) << "a covered finding changes nothing else";
    EXPECT_EQ(entita[0].rule_code, "ch_via_riga_npa");
    EXPECT_EQ(entita[0].text, "Bahnhofstrasse 12");

    emetti_indirizzo(riga.parole(), riga.token(), rilevamento(1, 2, true), entita);
    EXPECT_FALSE(entita[0].needs_confirmation) << "a doubtful finding never sets the doubt";
}

// "Bahnhof" is 35 pt wide and lies from 72 to 107 across and 71 to 83 down. Its centre falls in
// the first box but it sticks out by 1 pt above and below, more than the tolerance of 0.5, so that
// box grows to 71 and 83. The box of "12" stays as it was.
TEST(EmettiIndirizzo, APartialOverlapEnlargesTheEntity) {
    const LineaProva riga("Bahnhofstrasse 12");
    // Its centre inside the first box, its extent within it across, 1 pt above and below.
    const LineaProva alta({Parola("Bahnhof").alta(12).giu(-1)});
    std::vector<testo::Entita> entita;
    emetti_indirizzo(riga.parole(), riga.token(), rilevamento(0, 2), entita);
    // A copy and not a reference, because the next call rebuilds the entity and the old id would
    // be gone.
    const auto prima = entita[0];
    emetti_indirizzo(alta.parole(), alta.token(), rilevamento(0, 1), entita);
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_EQ(entita[0].rects,
              (std::vector<testo::DocumentRect>{{72, 71, 142, 83}, {145, 72, 155, 82}}));
    EXPECT_NE(entita[0].id, prima.id) << "rebuilt with a new id";
    EXPECT_EQ(entita[0].text, prima.text);
    EXPECT_EQ(entita[0].reason, prima.reason);
    EXPECT_EQ(entita[0].rule_code, prima.rule_code);
}

// The words have the same coordinates on both pages, so the page number alone keeps the two
// findings apart.
TEST(EmettiIndirizzo, AnotherPageGivesANewEntity) {
    prova::PaginaProva seconda(1);
    seconda.riga("Bahnhofstrasse 12");
    std::vector<const testo::ParolaPagina*> parole;
    for (const auto& p : seconda.parole()) parole.push_back(&p);
    const auto token = testo::token_parole(parole);
    const LineaProva riga("Bahnhofstrasse 12");
    std::vector<testo::Entita> entita;
    emetti_indirizzo(riga.parole(), riga.token(), rilevamento(0, 2), entita);
    emetti_indirizzo(parole, token, rilevamento(0, 2), entita);
    ASSERT_EQ(entita.size(), 2U);
    EXPECT_EQ(entita[1].page, 1U);
}

// The first entity would only be enlarged by the new box, while the second, 70 to 145 by 70 to 84,
// already contains it. The search therefore cannot stop at the first overlap; it has to go on in
// case a later entity covers the box.
TEST(RiquadriCoincidenti, CoveredWinsOverAnEarlierEnlargement) {
    const LineaProva riga("Bahnhofstrasse 12");
    const LineaProva alta({Parola("Bahnhof").alta(12).giu(-1)});
    std::vector<testo::Entita> entita;
    emetti_indirizzo(riga.parole(), riga.token(), rilevamento(0, 1), entita);
    entita.push_back(entita[0]);
    entita[1].rects = {{70, 70, 145, 84}};
    const std::vector<testo::DocumentRect> nuovo{alta.parole()[0]->riquadro};
    const auto coincidenza = riquadri_coincidenti(entita, 0, nuovo);
    EXPECT_EQ(coincidenza.esito, Coincidenza::Esito::coperta);
    EXPECT_EQ(coincidenza.indice, 1U);
    EXPECT_EQ(riquadri_coincidenti(entita, 1, nuovo).esito, Coincidenza::Esito::nessuna);
    EXPECT_EQ(riquadri_coincidenti({}, 0, nuovo).esito, Coincidenza::Esito::nessuna);
}

TEST(PartiFuoriIntervallo, TokensLeftOutOfWordsWithoutPieceBoxes) {
    // Tokens and words are not the same here: the first word holds tokens 0 to 2, the second 3 and
    // 4, the last one 5. A range ending at 2 cuts the first word, which has a single box, so
    // "Kreis" would be covered along with it and is counted.
    const LineaProva riga({"8000 Zürich Kreis", Parola("Bahnhofstrasse 12").con_pezzi(), "3"});
    EXPECT_EQ(parti_fuori_intervallo(riga.token(), riga.parole(), 0, 2), 1U) << "Kreis left out";
    EXPECT_EQ(parti_fuori_intervallo(riga.token(), riga.parole(), 0, 3), 0U);
    EXPECT_EQ(parti_fuori_intervallo(riga.token(), riga.parole(), 3, 4), 0U)
        << "a word with a piece box per token can be cut";
    EXPECT_EQ(parti_fuori_intervallo(riga.token(), riga.parole(), 1, 9), 0U) << "out of range";
}

// The list's index answers as the walk over every entity while findings are added and folded
// in: random address boxes, a few of another kind or page, new boxes near the old ones (inside,
// sticking out, elsewhere).
TEST(IndirizziEmessi, AnswersAsTheWalkWhileTheListGrows) {
    // A fixed seed makes every run replay the same 20 lists of 300 steps.
    std::mt19937 caso(9);
    for (int prova = 0; prova < 20; ++prova) {
        std::vector<testo::Entita> entita;
        IndirizziEmessi emessi(entita);
        for (int passo = 0; passo < 300; ++passo) {
            const double x = static_cast<double>(caso() % 30) * 4;
            const double y = static_cast<double>(caso() % 30) * 4;
            std::vector<testo::DocumentRect> riquadri;
            for (int k = 0; k < 1 + static_cast<int>(caso() % 2); ++k) {
                // Shifts of 0, 0.4 or 0.8 pt fall on both sides of the 0.5 pt tolerance, so nearly
                // equal boxes are sometimes covered and sometimes stick out. Heights of 4 to 6 pt
                // do the same at the lower edge.
                const double dx = static_cast<double>(caso() % 3) * 0.4;
                riquadri.push_back({x + dx + k * 12, y, x + 10 + dx + k * 12, y + 4 + caso() % 3});
            }
            const std::uint32_t pagina = caso() % 4 == 0 ? 1 : 0;
            // Both answers are taken before the list changes. The walk is the reference; outcome,
            // index and merged boxes must all agree, and ASSERT stops at the first difference
            // because later steps would build on it.
            const auto attesa = riquadri_coincidenti(entita, pagina, riquadri);
            const auto avuta = emessi.coincidenti(pagina, riquadri);
            ASSERT_EQ(avuta.esito, attesa.esito) << "step " << passo;
            ASSERT_EQ(avuta.indice, attesa.indice) << "step " << passo;
            ASSERT_EQ(avuta.riquadri, attesa.riquadri) << "step " << passo;
            // A covered finding changes nothing, so only the other two outcomes touch the list.
            // The enlargement goes through the index, which has to find the entity under its new
            // boxes in later steps.
            if (attesa.esito == Coincidenza::Esito::allargata) {
                emessi.unisci(attesa.indice, attesa.riquadri);
            } else if (attesa.esito == Coincidenza::Esito::nessuna) {
                // One new entity in five is a person's name, so the list also holds boxes that an
                // address lookup must pass over.
                const auto tipo =
                    caso() % 5 == 0 ? testo::Tipo::nome_persona : testo::Tipo::indirizzo;
                auto nuova =
                    testo::nuova_entita(tipo, pagina, riquadri, "Bahnhofstrasse 12",
                                        "Bahnhofstrasse 12", "ch_via", "motivo", 0.6F, true);
                // Now and then an entity arrives by another way than the index's.
                if (caso() % 7 == 0) {
                    // The index is not told about this entry and has to notice the longer list at
                    // its next lookup; otherwise its answers would drift from those of the walk.
                    entita.push_back(std::move(nuova));
                } else {
                    emessi.aggiungi(std::move(nuova));
                }
            }
        }
    }
}

}  // namespace
}  // namespace velocarta::indirizzi
