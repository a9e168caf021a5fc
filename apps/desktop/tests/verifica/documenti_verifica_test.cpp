// The built-in test documents as the engine and an independent reader see them: one A4 page
// each, none of the structures an export must not carry, the texts the phases rely on, and a
// scan whose only ink is its two lines of text.
#include "verifica/documenti_verifica.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <charconv>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "esportazione/ispezione_struttura.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "pdfium/document.hpp"
#include "pdfium/page.hpp"
#include "support/pdf_fixture.hpp"
#include "testo/unicode.hpp"
#include "verifica/impronte_attese.hpp"

namespace velocarta::verifica {
namespace {

struct Documento {
    std::string_view nome;
    std::string_view (*byte)();
};
constexpr Documento DOCUMENTI[] = {
    {"verifica.pdf", &pdf_verifica},
    {"scansione.pdf", &pdf_scansione},
    {"nomi.pdf", &pdf_nomi},
};

std::vector<std::string> testi_parole(const std::filesystem::path& percorso) {
    auto documento = pdf::open_pdf_file(percorso);
    EXPECT_TRUE(documento) << pdf::messaggio(documento.error());
    if (!documento) return {};
    const auto parole = estrazione_parole::extract_page_text(*documento, 0);
    EXPECT_TRUE(parole);
    std::vector<std::string> testi;
    for (const auto& parola : parole.value_or(std::vector<testo::ParolaPagina>{}))
        testi.push_back(parola.testo);
    return testi;
}

TEST(DocumentiVerifica, EachIsOneA4PageWithNoForbiddenStructure) {
    const fixture::CartellaTemporanea cartella;
    for (const auto& [nome, byte] : DOCUMENTI) {
        SCOPED_TRACE(nome);
        const auto percorso = cartella / nome;
        fixture::scrivi_file(percorso, byte());

        auto documento = pdf::open_pdf_file(percorso);
        ASSERT_TRUE(documento) << pdf::messaggio(documento.error());
        EXPECT_EQ(pdf::pdf_page_count(*documento), 1U);
        EXPECT_EQ(pdf::page_geometry(*documento, 0), (pdf::PageGeometry{0, 0, 595, 842, 0}));

        const auto struttura = esportazione::inspect_pdf_structure(percorso);
        ASSERT_TRUE(struttura);
        EXPECT_EQ(*struttura, esportazione::StructureReport{.page_count = 1});
        // qpdf checks every offset of the cross-reference table and every stream length; it
        // exits 0 only with neither error nor warning.
        EXPECT_EQ(std::system(("qpdf --check '" + percorso.string() + "' > /dev/null").c_str()), 0);
    }
}

TEST(DocumentiVerifica, TheEngineReadsTheTextsThePhasesRelyOn) {
    const fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "verifica.pdf", pdf_verifica());
    fixture::scrivi_file(cartella / "scansione.pdf", pdf_scansione());
    fixture::scrivi_file(cartella / "nomi.pdf", pdf_nomi());

    // The engine's words are the page's text runs: here one per line. The control word of the
    // first phase is the first, the product's name line, which holds no AVS marker; the
    // apostrophe is Helvetica's standard-encoding right quote.
    const auto verifica = testi_parole(cartella / "verifica.pdf");
    EXPECT_EQ(verifica,
              (std::vector<std::string>{"Velocarta - documento di verifica dell\u2019installazione",
                                        "Numero AVS: 756.1234.5678.97"}));

    for (const auto& parola : testi_parole(cartella / "scansione.pdf")) {
        for (std::size_t pos = 0; pos < parola.size();)
            EXPECT_FALSE(testo::e_alfanumerico(testo::prossimo_carattere(parola, pos))) << parola;
    }

    const auto nomi = testi_parole(cartella / "nomi.pdf");
    EXPECT_EQ(nomi, std::vector<std::string>{"Mme Hülya Vavoza_Doderu a signé"});
}

// The grey samples of the scan's image, inflated from its stream.
std::vector<unsigned char> campioni_scansione() {
    const std::string_view pdf = pdf_scansione();
    const auto immagine = pdf.find("/Subtype /Image");
    const auto lunghezza = pdf.find("/Length ", immagine) + 8;
    std::size_t byte_compressi = 0;
    std::from_chars(pdf.data() + lunghezza, pdf.data() + pdf.size(), byte_compressi);
    const auto inizio = pdf.find("stream\n", lunghezza) + 7;
    std::vector<unsigned char> campioni(std::size_t{1240} * 1754 + 1);
    uLongf dimensione = campioni.size();
    EXPECT_EQ(uncompress(campioni.data(), &dimensione,
                         reinterpret_cast<const Bytef*>(pdf.data() + inizio), byte_compressi),
              Z_OK);
    campioni.resize(dimensione);
    return campioni;
}

TEST(DocumentiVerifica, TheScanIsWhiteButForTheAntiAliasedTextOfItsTwoLines) {
    const auto campioni = campioni_scansione();
    ASSERT_EQ(campioni.size(), std::size_t{1240} * 1754);
    std::set<unsigned char> livelli;
    std::size_t prima_colonna = 1240;
    std::size_t prima_riga = 1754;
    std::size_t ultima_riga = 0;
    for (std::size_t i = 0; i < campioni.size(); ++i) {
        livelli.insert(campioni[i]);
        if (campioni[i] == 255) continue;
        prima_colonna = std::min(prima_colonna, i % 1240);
        prima_riga = std::min(prima_riga, i / 1240);
        ultima_riga = std::max(ultima_riga, i / 1240);
    }
    EXPECT_EQ(livelli.size(), 256U) << "every grey level occurs at the glyph edges";
    EXPECT_EQ(prima_colonna, 154U);
    // Tall lower-case letters rise a row or two above the capitals of the first line (rows 209
    // to 240); the second line's capitals end on row 330 and no letter descends below it.
    EXPECT_GE(prima_riga, 205U);
    EXPECT_EQ(ultima_riga, 330U);
}

TEST(DocumentiVerifica, TheFingerprintListNamesTheThreeModelFilesInOrder) {
    const auto impronte = impronte_attese();
    ASSERT_EQ(impronte.size(), 3U);
    EXPECT_EQ(impronte[0].nome_file, "encoder.onnx");
    EXPECT_EQ(impronte[1].nome_file, "testa.onnx");
    EXPECT_EQ(impronte[2].nome_file, "tokenizer.json");
}

}  // namespace
}  // namespace velocarta::verifica
