/*
 * Checks the search that takes a recorded word sequence, such as a role and a surname, and finds
 * the name again across the document. One test covers the reversed copies that two-word records
 * gain. The others call occorrenze_ripetute, which matches the records against the lines of the
 * pages, appends findings to the same record and raises its count.
 */
#include "nomi_modello/occorrenze.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nomi_modello/pagina_modello.hpp"
#include "support/golden.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::nomi_modello {
namespace {

using prova::PaginaProva;
using prova::Parola;

TEST(Occorrenze, TwoWordRecordsAreMirrored) {
    const std::vector<CandidatoModello> candidati{
        {{"gemeinderat", "keller"}, 1, 2, 0.8F},
        {{"frau", "anna", "moser"}, 1, 3, 0.7F},
        {{"brunner", "zeuge"}, 0, 1, 0.9F},
        {{"zeuge", "brunner"}, 1, 2, 0.6F},
    };
    // Mirroring reverses the words and moves the range with them: 1 to 2 becomes 0 to 1, so it
    // still covers keller. The copy keeps the score and follows the originals, giving five records
    // from four.
    EXPECT_EQ(candidati_con_specchi(candidati), (std::vector<CandidatoModello>{
                                                    {{"gemeinderat", "keller"}, 1, 2, 0.8F},
                                                    {{"frau", "anna", "moser"}, 1, 3, 0.7F},
                                                    {{"brunner", "zeuge"}, 0, 1, 0.9F},
                                                    {{"zeuge", "brunner"}, 1, 2, 0.6F},
                                                    {{"keller", "gemeinderat"}, 0, 1, 0.8F},
                                                }))
        << "three words are not mirrored, nor words whose mirror is already a record";
}

TEST(Occorrenze, FoundAgainOnEveryPage) {
    const PaginaProva p0 = PaginaProva(0)
                               .riga(staccate("Es spricht Gemeinderat Keller ."))
                               .riga(staccate("Keller, Gemeinderat, fragt"))
                               // Too far apart for one name, though a taller word keeps the three
                               // on one line.
                               .riga({Parola("Gemeinderat"), Parola("Keller").spazio(2.5),
                                      Parola("ZUSTELLUNG").alta(20).spazio(0.5)});
    const PaginaProva p1 = PaginaProva(1)
                               .riga(staccate("Frau Anna Moser und Gemeinderat Keller"))
                               .riga(staccate("GEMEINDERAT KELLER"));
    PagineLette pagine;
    pagine.emplace_back(p0.parole());
    pagine.emplace_back(p1.parole());
    EsitoNomiModello record;
    // The last two records both fit at Frau Anna on page 1, with Anna Moser or Anna as the name.
    // The golden listing fixes what comes out there.
    record.candidati = {{{"gemeinderat", "keller"}, 1, 2, 1.2F},
                        {{"frau", "anna", "moser"}, 1, 3, 0.7F},
                        {{"frau", "anna"}, 1, 2, 0.5F}};
    // The distant pair tests the gap only while it shares a line. If the page were read into more
    // lines, the case would prove nothing.
    ASSERT_EQ(pagine[0].righe.size(), 3U);
    occorrenze_ripetute(pagine, {}, record);
    EXPECT_EQ(record.ripetuti, record.entita.size());
    EXPECT_TRUE(prova::uguale_al_golden("nomi_modello/golden/occorrenze.txt",
                                        prova::elenco_entita(record.entita, prova::Riquadri::con)));
}

TEST(Occorrenze, CoveredOccurrencesAreSkipped) {
    const PaginaModello p(
        PaginaProva(2).riga(staccate("Gemeinderat Keller und Gemeinderat Keller")));
    PagineLette pagine;
    pagine.emplace_back(p.pagina.parole());
    // Token 1 is the first Keller without its role word. Covering the name alone is enough to skip
    // the pair.
    const std::vector<testo::Entita> precedenti{p.trovata(testo::Tipo::nome_persona, 0, 1, 2)};
    EsitoNomiModello record;
    record.candidati = {{{"gemeinderat", "keller"}, 1, 2, 0.8F}};
    occorrenze_ripetute(pagine, precedenti, record);
    ASSERT_EQ(record.ripetuti, 1U) << "the first writing is a name already";
    EXPECT_EQ(record.entita[0].rects.front().x0, p.pagina.parole()[4].riquadro.x0);

    // The same record goes in again, so the finding of the first call now covers the second
    // Keller.
    occorrenze_ripetute(pagine, precedenti, record);
    EXPECT_EQ(record.ripetuti, 1U) << "nor is an occurrence found twice";
}

}  // namespace
}  // namespace velocarta::nomi_modello
