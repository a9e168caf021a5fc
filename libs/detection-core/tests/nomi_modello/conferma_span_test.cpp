/*
 * Checks how spans that a name model marked on one page become person findings. The tests build a
 * page from words, run conferma_span_modello over spans on its text, and read the findings and
 * counters in the record it fills. A span has to reach the score threshold, survive the trimming
 * and be confirmed by a first name, a known word or its shape; the later refusals are counted by
 * reason. Findings passed in from earlier steps keep the same name from being reported twice.
 */
#include "nomi_modello/conferma_span.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nomi_modello/pagina_modello.hpp"
#include "support/golden.hpp"
#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::nomi_modello {
namespace {

using prova::PaginaProva;
using prova::Parola;
using Testi = std::vector<std::string>;

// Spelled out in full so that the check on the reason fails if the wording behind nome_modello
// changes, which comparing with testo_motivo alone would let through.
constexpr std::string_view MOTIVO =
    "nome di persona letto da un modello locale (GLiNER) sul testo del PDF, confermato "
    "dall'elenco dei nomi di battesimo o da un cognome ripetuto accanto a un nome noto";

TEST(ConfermaSpan, ScoreThresholdAndTheEntity) {
    const PaginaModello p(PaginaProva(3).riga(staccate("Es erscheint Anna Keller heute")));
    const auto sotto = p.conferma({{"Anna Keller", 0.49F}});
    EXPECT_EQ(sotto.span_considerati, 0U) << "below 0.5 a span is not even counted";
    EXPECT_TRUE(sotto.entita.empty());

    const auto record = p.conferma({{"Anna Keller", 0.5F}});
    EXPECT_EQ(record.span_considerati, 1U);
    EXPECT_EQ(record.emessi, 1U);
    ASSERT_EQ(record.entita.size(), 1U);
    const auto& e = record.entita[0];
    EXPECT_EQ(e.kind, testo::Tipo::nome_persona);
    EXPECT_EQ(e.page, 3U);
    EXPECT_EQ(e.text, "Anna Keller");
    EXPECT_EQ(e.normalized_value, "Anna Keller");
    EXPECT_EQ(e.rule_code, "gliner_multi_pii-v1");
    EXPECT_EQ(e.reason, MOTIVO);
    EXPECT_EQ(e.reason, testo::testo_motivo("nome_modello"));
    EXPECT_FLOAT_EQ(e.confidence, 0.5F);
    EXPECT_TRUE(e.needs_confirmation) << "also when a first name confirmed it";
    EXPECT_TRUE(e.visible);
    // "Es" and "erscheint" take 55 points from the margin at 72, with two blanks of 5.
    EXPECT_EQ(e.rects, (std::vector<testo::DocumentRect>{{137, 72, 157, 82}, {162, 72, 192, 82}}));
    EXPECT_TRUE(record.non_confermati.empty()) << "a first name confirmed it, not its shape";
}

TEST(ConfermaSpan, SpansOutsideTheText) {
    const PaginaModello p(PaginaProva().riga(staccate("Anna Keller")));
    EsitoNomiModello record;
    modello_nomi::EsitoNerPagina esito;
    esito.testo = p.testo;
    // The text has 11 characters, so an end of 12 is one too far. The last span has a proper range
    // but a score of 0.3, which is why three of the four are considered. Those three are counted
    // as considered and as outside the text.
    esito.spans = {{5, 5, 0.9F}, {8, 2, 0.9F}, {5, 12, 0.9F}, {0, 11, 0.3F}};
    conferma_span_modello(p.lette.righe, esito, p.caratteri, {}, {}, record);
    EXPECT_EQ(record.span_considerati, 3U);
    EXPECT_EQ(record.span_fuori_testo, 3U) << "empty, reversed and past the end of the text";
    EXPECT_TRUE(record.entita.empty());
}

TEST(ConfermaSpan, TitlesAndRolesAreTrimmed) {
    const PaginaModello p(PaginaProva()
                              .riga(staccate("Vorgeladen ist Herr Dr. Hans Keller , Beklagter"))
                              .riga(staccate("Gemeinderat und Präsident")));
    const auto record = p.conferma(
        {{"Herr Dr. Hans Keller , Beklagter", 0.8F}, {"Gemeinderat und Präsident", 0.8F}});
    EXPECT_EQ(testi_entita(record.entita), Testi{"Hans Keller"});
    ASSERT_EQ(record.entita.size(), 1U);
    EXPECT_EQ(record.entita[0].rects.size(), 2U) << "the given name and the surname only";
    EXPECT_EQ(record.vuoti, 1U) << "nothing is left of a span of roles";
}

TEST(ConfermaSpan, ConjunctionSplitsTwoNames) {
    struct Caso {
        std::string_view riga;
        Testi nomi;
        std::uint64_t senza_maiuscola;
        std::uint64_t non_confermati;
        std::string_view perche;
    };
    // Splitting at "und" needs a confirmed span and a pair of names on both sides. Anna confirms
    // the whole first row, so Moser Brunner becomes a finding although neither word is a known
    // first name. With Brunner alone on the right, the span stays one finding of four words.
    const Caso casi[] = {
        {"Anna Keller und Moser Brunner",
         {"Anna Keller", "Moser Brunner"},
         0,
         0,
         "the whole span is confirmed, so both parts are"},
        {"Frei Keller und Moser Brunner",
         {},
         0,
         1,
         "not confirmed as a whole: no part is tried for its shape"},
        {"anna keller und moser brunner", {}, 1, 0, "no capital"},
        {"Anna Keller und Brunner",
         {"Anna Keller und Brunner"},
         0,
         0,
         "four words are no pair of names"},
    };
    for (const auto& c : casi) {
        const PaginaModello p(PaginaProva().riga(staccate(c.riga)));
        const auto record = p.conferma({{c.riga, 0.99F}});
        EXPECT_EQ(testi_entita(record.entita), c.nomi) << c.perche;
        EXPECT_EQ(record.senza_maiuscola, c.senza_maiuscola) << c.perche;
        // The refused row adds 1 and not 2: a refusal is counted for the span, not for each side
        // of the conjunction.
        EXPECT_EQ(record.non_confermati_scartati, c.non_confermati) << c.perche;
        EXPECT_TRUE(record.non_confermati.empty()) << c.perche;
    }
}

TEST(ConfermaSpan, LegalFormsAreCut) {
    const PaginaModello p(
        PaginaProva().riga(staccate("Lieferant ist Anna Keller AG , vertreten durch AG")));
    const auto tagliato = p.conferma({{"Anna Keller AG", 0.9F}});
    EXPECT_EQ(testi_entita(tagliato.entita), Testi{"Anna Keller"});
    EXPECT_TRUE(tagliato.candidati.empty());

    // Tokens 2 to 4 are Anna Keller AG, with 5 as the exclusive end. The span that gave a person
    // above gives none now, so the earlier company finding alone makes the difference.
    const std::vector<testo::Entita> azienda{p.trovata(testo::Tipo::nome_azienda, 0, 2, 5)};
    const auto coperto = p.conferma({{"Anna Keller AG", 0.9F}}, {}, azienda);
    EXPECT_TRUE(coperto.entita.empty()) << "the company's name, not a person's";
    EXPECT_EQ(coperto.solo_forma_societaria, 1U);

    // The 1 picks the second AG, counted from 0, which closes the line.
    const auto da_solo = p.conferma({{"AG", 0.9F, 1}});
    EXPECT_TRUE(da_solo.entita.empty());
    EXPECT_EQ(da_solo.solo_forma_societaria, 1U) << "nothing before the form";
}

TEST(ConfermaSpan, NameFieldLabelsOnly) {
    const PaginaModello p(PaginaProva().riga(staccate("Name Vorname : Nachname , Prénom 2")));
    const auto record = p.conferma({{"Name Vorname", 0.9F}, {"Nachname , Prénom 2", 0.9F}});
    EXPECT_TRUE(record.entita.empty());
    EXPECT_EQ(record.solo_etichette, 2U) << "punctuation and numbers aside, labels only";
}

TEST(ConfermaSpan, ShapeTestForUnconfirmedSpans) {
    struct Caso {
        std::string_view nome;
        float punteggio;
        bool emesso;
        std::string_view perche;
    };
    // No word here is a known first name and no confirming words are passed, so shape is the only
    // way to a finding. It needs a score of 0.95 and two words longer than one letter: H. Moser
    // has 0.97 but only one such word.
    constexpr Caso casi[] = {
        {"Frei Moser", 0.96F, true, "capitalised words, the model very sure"},
        {"Frei Moser", 0.94F, false, "the model not sure enough"},
        {"H. Moser", 0.97F, false, "only one word of more than one letter"},
    };
    for (const auto& c : casi) {
        const PaginaModello p(
            PaginaProva().riga(staccate(std::string("Zeuge ") + std::string(c.nome))));
        const auto record = p.conferma({{c.nome, c.punteggio}});
        EXPECT_EQ(record.entita.size(), c.emesso ? 1U : 0U) << c.perche;
        EXPECT_EQ(record.non_confermati_scartati, c.emesso ? 0U : 1U) << c.perche;
        // The list holds positions in entita of findings that rest on shape alone. The braces
        // around 0 make a list with one element, the first finding, not an empty list.
        EXPECT_EQ(record.non_confermati,
                  c.emesso ? std::vector<std::size_t>{0} : std::vector<std::size_t>{})
            << c.perche;
    }
}

TEST(ConfermaSpan, NamesOfThePageAreNotRepeated) {
    const PaginaModello p(PaginaProva().riga(staccate("Herr Anna Keller und Anna Keller")));
    // Tokens 1 and 2 are the first Anna Keller, after Herr. Its span is dropped while the one on
    // words 4 and 5 is kept, so a repeat is judged by its place and not by its text.
    const std::vector<testo::Entita> regola{p.trovata(testo::Tipo::nome_persona, 0, 1, 3)};
    const auto record = p.conferma({{"Anna Keller", 0.9F}, {"Anna Keller", 0.9F, 1}}, {}, regola);
    ASSERT_EQ(testi_entita(record.entita), Testi{"Anna Keller"});
    EXPECT_EQ(record.entita[0].rects.front().x0, p.pagina.parole()[4].riquadro.x0)
        << "the second writing, which no rule found";
    EXPECT_EQ(record.gia_nomi, 1U);

    // No earlier findings are passed and both spans cover the same writing, so what stops the
    // second one can only be the finding just added to the record.
    const auto due_volte = p.conferma({{"Anna Keller", 0.9F, 1}, {"Anna Keller", 0.9F, 1}});
    EXPECT_EQ(due_volte.entita.size(), 1U) << "nor is a name the pass emitted itself";
    EXPECT_EQ(due_volte.gia_nomi, 1U);
}

TEST(ConfermaSpan, TokensAndBoxes) {
    const PaginaModello p(
        PaginaProva(1)
            .riga(staccate("Anna 12 Keller"))
            .riga(staccate("Peter"))
            .riga(staccate("Moser"))
            .riga({Parola("Laura").nascosta(), Parola("Frei").nascosta().spazio(0.5)}));
    const auto record =
        p.conferma({{"Anna 12 Keller", 0.9F}, {"Peter\nMoser", 0.9F}, {"Laura Frei", 0.9F}});
    EXPECT_TRUE(prova::uguale_al_golden("nomi_modello/golden/token_e_riquadri.txt",
                                        prova::elenco_entita(record.entita, prova::Riquadri::con)));
    ASSERT_EQ(record.entita.size(), 3U);
    EXPECT_FALSE(record.entita[2].visible);
}

TEST(ConfermaSpan, WidenedPartIsRemembered) {
    const PaginaModello p(PaginaProva().riga(staccate("Anna Keller und Gemeinderat Moser")));
    // The span is cut at "und". On the right side the strict cut leaves Moser as the finding,
    // while the lenient cut keeps Gemeinderat before it, and that wider pair becomes the
    // candidate.
    const auto record = p.conferma({{"Anna Keller und Gemeinderat Moser", 0.8F}});
    EXPECT_EQ(testi_entita(record.entita), (Testi{"Anna Keller", "Moser"}));
    ASSERT_EQ(record.candidati.size(), 1U) << "only the part the lenient cut widened";
    // A candidate holds lower-case words, the half-open range of the name among them, and the
    // score. Range 1 to 2 is moser, with gemeinderat at position 0 as its context.
    EXPECT_EQ(record.candidati[0], (CandidatoModello{{"gemeinderat", "moser"}, 1, 2, 0.8F}));
}

// A span that is not split is widened from the model's own range: its strict trim has already
// dropped the role word, and without the widening the name would never be looked for again.
TEST(ConfermaSpan, UnsplitSpanIsWidenedFromTheModelRange) {
    const PaginaModello p(PaginaProva().riga(staccate("Gemeinderat Moser")));
    const ParoleConferma moser{"moser"};  // "Anna Moser" stands elsewhere in the document
    const auto record = p.conferma({{"Gemeinderat Moser", 0.8F}}, moser);
    EXPECT_EQ(testi_entita(record.entita), (Testi{"Moser"}));
    ASSERT_EQ(record.candidati.size(), 1U);
    EXPECT_EQ(record.candidati[0], (CandidatoModello{{"gemeinderat", "moser"}, 1, 2, 0.8F}));
}

}  // namespace
}  // namespace velocarta::nomi_modello
