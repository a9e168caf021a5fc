/*
 * Checks that words stored beside a document are appended to those read from its text layer, page
 * by page. The stored words sit in a map keyed by page index from zero, and page_words_with_extra
 * joins the two lists into a new one. Changing the result must leave the map untouched, and a page
 * that cannot be read stays an error even if words are stored for it.
 */
#include "estrazione_parole/extra_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documenti_testo.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::estrazione_parole {
namespace {

using testo::ParolaPagina;

ParolaPagina letta(std::string testo, std::uint32_t pagina) {
    ParolaPagina p;
    p.testo = std::move(testo);
    // Boxes and the vertical flag get values of their own, so that the comparison of whole words
    // notices a field lost in copying.
    p.riquadro = {10, 20, 30, 40};
    p.riquadri_pezzi = {{10, 20, 30, 40}};
    p.pagina = pagina;
    p.verticale = true;
    return p;
}

TEST(PageWordsWithExtraTest, StoredWordsOfExactlyThatPageFollowTheTextLayer) {
    fixture::PaginaFixture uno, due, tre;
    uno.contenuto = fixture::testo_in(72, 700, "Pagina uno");
    due.contenuto = fixture::testo_in(72, 700, "Pagina due");
    tre.contenuto = fixture::testo_in(72, 700, "Pagina tre");
    fixture::CartellaTemporanea cartella;
    const auto documento = prova::apri(cartella, fixture::pdf_semplice({uno, due, tre}));
    // Key 7 lies past the three pages and key 2 is absent; neither may disturb the pages that are
    // asked for.
    const ExtraWords extra = {
        {0, {letta("Timbro", 0), letta("Firma", 0)}}, {1, {}}, {7, {letta("Altrove", 7)}}};

    struct Caso {
        std::uint32_t pagina;
        std::vector<std::string> attesi;
        const char* perche;
    };
    const Caso casi[] = {
        {0, {"Pagina uno", "Timbro", "Firma"}, "stored words after the text layer, in their order"},
        {1, {"Pagina due"}, "an entry with an empty list adds nothing"},
        {2, {"Pagina tre"}, "words stored only under other pages add nothing"},
    };
    for (const auto& caso : casi) {
        const auto parole = page_words_with_extra(documento, extra, caso.pagina);
        ASSERT_TRUE(parole.has_value()) << caso.perche;
        EXPECT_EQ(prova::testi(*parole), caso.attesi) << caso.perche;
    }

    auto parole = page_words_with_extra(documento, extra, 0);
    ASSERT_TRUE(parole.has_value());
    // The text layer of this page is a single entry, "Pagina uno", so the first stored word is at
    // position 1.
    EXPECT_EQ((*parole)[1], extra.at(0)[0]) << "a full copy, flags and boxes included";
    (*parole)[1].testo = "cambiato";
    (*parole)[1].riquadri_pezzi.clear();
    EXPECT_EQ(extra.at(0)[0], letta("Timbro", 0)) << "the stored word stays as it was";
}

TEST(PageWordsWithExtraTest, ExtractionErrorUnchanged) {
    fixture::CartellaTemporanea cartella;
    const auto documento = prova::apri(cartella, prova::pagina_con(""));
    // The document has one page, index 0, so index 5 is out of range although words are stored
    // under it. The expected error carries the index and the page count.
    const ExtraWords extra = {{5, {letta("Timbro", 5)}}};
    const auto parole = page_words_with_extra(documento, extra, 5);
    ASSERT_FALSE(parole.has_value()) << "stored words do not make up for a page that is not there";
    EXPECT_EQ(parole.error(), pdf::page_index_error(5, 1));
}

}  // namespace
}  // namespace velocarta::estrazione_parole
