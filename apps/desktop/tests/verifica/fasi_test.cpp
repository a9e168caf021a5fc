// The three phases run in this process on the real PDFium, Tesseract and ONNX Runtime, on the
// built-in documents and on variants that each break one thing the phase must notice. Every
// phase is run with a private TMPDIR, which it must leave as it found it.
#include "verifica/fasi.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "analysis/analyze_document.hpp"
#include "modello_nomi/impronta_file.hpp"
#include "pdfium/library.hpp"
#include "piattaforma/percorsi.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"
#include "support/variabile_ambiente.hpp"
#include "verifica/documenti_verifica.hpp"
#include "verifica/supporto_verifica.hpp"

namespace velocarta::verifica {
namespace {

using prova::Righe;
using prova::TmpPrivata;

// The first line of the variant pages. Plain ASCII, so its bytes go into a PDF string without
// re-encoding.
const std::string TITOLO = "Velocarta - documento di verifica dell'installazione";

// A page like verifica.pdf's with other lines and further content drawn after the text.
std::string pagina_verifica(const std::string& riga_avs, const std::string& dopo = "") {
    // `20 TL` sets the leading, so `T*` moves the second line's baseline from y 760 down to 740.
    // Only the title is escaped: `riga_avs` goes in as written and must hold no unbalanced
    // parenthesis or backslash. `dopo` follows ET, outside the text object, so what it paints
    // covers the text.
    return fixture::pdf_semplice(
        {{.contenuto = "BT /F1 14 Tf 72 760 Td 20 TL (" + fixture::escape_pdf(TITOLO) +
                       ") Tj T* (" + riga_avs + ") Tj ET\n" + dopo}});
}

// The two shares of a passing summary line, which depend on the rendering.
struct Quote {
    // Share of dark pixels over the AVS. It stays 0 when the line could not be parsed, and the
    // comparison with the minimum then fails as well.
    double avs = 0;
    double controllo = 0;
};
// Reads the last two capture groups of `forma`, which must therefore be the AVS share and then the
// control share. A line ending in "(quota 1.00, controllo 0.12)" gives {1.00, 0.12}.
Quote quote_di(const std::string& riga, const std::regex& forma) {
    std::smatch parti;
    EXPECT_TRUE(std::regex_match(riga, parti, forma)) << riga;
    // Two groups make three entries, since the whole match comes first. A failed match leaves
    // `parti` empty, and indexing from its end would then wrap around.
    if (parti.size() < 3) return {};
    return {std::stod(parti[parti.size() - 2].str()), std::stod(parti[parti.size() - 1].str())};
}

// The path the phase must report for PDFium, built from the running test executable's own folder.
std::string libreria_accanto() {
    return (*piattaforma::cartella_eseguibile() / pdf::PDFIUM_LIBRARY_FILE).string();
}

TEST(FaseInstallazione, PassesOnTheBuiltInDocument) {
    const TmpPrivata tmp;
    Righe uscita;
    EXPECT_TRUE(fase_installazione(pdf_verifica(), uscita.scrittura()));
    // A passing run prints the library, the summary and the verdict, in that order. ASSERT stops
    // the test here so that the indexing below stays within the list.
    ASSERT_EQ(uscita.righe.size(), 3U);
    EXPECT_EQ(uscita.righe[0], "libreria PDFium: " + libreria_accanto());
    // The whole line must match. The number of painted redactions may vary but cannot be zero,
    // because its first digit is 1 to 9.
    const auto quote =
        quote_di(uscita.righe[1],
                 std::regex("1 AVS rilevato, [1-9][0-9]* redazioni dipinte, pixel dell'AVS coperti "
                            "\\(quota ([01]\\.[0-9]{2}), controllo ([01]\\.[0-9]{2})\\), export "
                            "riverificato"));
    // These shares were rounded to two decimals when printed. That cannot turn a pass into a
    // failure here: a share of 0.9 or more still prints as at least 0.90.
    EXPECT_GE(quote.avs, QUOTA_MINIMA_AVS);
    EXPECT_LE(quote.controllo, QUOTA_MASSIMA_CONTROLLO);
    EXPECT_EQ(uscita.righe[2], "VERIFICA_INSTALLAZIONE: OK");
    EXPECT_TRUE(tmp.residui().empty());
}

// The cases stop at successive steps: reading the text, detecting the number, measuring the
// exported pixels. Each document is sound for the steps before the one it breaks, so the reason
// printed shows how far the phase came.
TEST(FaseInstallazione, FailsAtTheFirstStepThatDoesNotHold) {
    struct Caso {
        std::string documento;
        std::string motivo;
        std::string_view perche;
    };
    // In the second case the first twelve digits, 756123456789, weighted 1 and 3 in turn, sum to
    // 123. The check digit must then be 7, and the final 0 is rejected. In the third case the
    // number is valid and the rectangle starts at y 752, just above the capitals of the AVS line
    // (baseline 740 plus about 10 points at size 14), so it darkens the title and leaves the
    // number alone.
    const Caso casi[] = {
        {pagina_verifica("Numero AVS: nessuno"),
         "il PDF di verifica non contiene il testo atteso prima dell'oscuramento",
         "no AVS marker in the text"},
        {pagina_verifica("Numero AVS: 756.1234.5678.90"),
         "rilevazione: il numero AVS di verifica non e' stato riconosciuto",
         "the marker, but a wrong check digit"},
        // Black over the whole title line: whatever the export paints, the control word is dark.
        {pagina_verifica("Numero AVS: 756.1234.5678.97",
                         fixture::rettangolo_nero(60, 752, 540, 790)),
         "riverifica sui pixel: l'area di controllo fuori dall'AVS risulta coperta (quota scura "
         "1.00)",
         "an export that blackens the control word"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        // A new private folder for each case, so that files left by one are not counted against
        // the next.
        const TmpPrivata tmp;
        Righe uscita;
        EXPECT_FALSE(fase_installazione(caso.documento, uscita.scrittura()));
        // Comparing the whole list also proves that no summary line is printed before a failure.
        EXPECT_EQ(uscita.righe,
                  (std::vector<std::string>{"libreria PDFium: " + libreria_accanto(),
                                            "VERIFICA_INSTALLAZIONE: FALLITA " + caso.motivo}));
        EXPECT_TRUE(tmp.residui().empty());
    }
}

TEST(FaseInstallazione, AnExportThatLeftTheAvsLightFailsTheAvsRecheck) {
    // The original page measured as if it were the export: its AVS digits are black ink on
    // white, far from a covered area.
    const fixture::CartellaTemporanea cartella;
    state::AppState stato;
    const auto id = velocarta::prova::registra_pdf(stato, cartella, "verifica.pdf",
                                                   std::string(pdf_verifica()));
    ASSERT_TRUE(analysis::analyze_document(stato, id, analysis::ProgressSlot::document_screen));
    const auto controllo = controllo_da_testo(stato, id);
    ASSERT_TRUE(controllo);
    // The AVS list may be empty and the control area is optional. Both are checked before the
    // measurement, which dereferences the latter.
    ASSERT_FALSE(controllo->avs.empty());
    ASSERT_TRUE(controllo->controllo);
    const auto quote =
        riverifica_pixel(stato, id, controllo->avs, DPI_VERIFICA, *controllo->controllo);
    ASSERT_TRUE(quote) << quote.error();
    // Strictly below, because a share equal to the minimum passes. Without this the judgement that
    // follows could be empty or concern the control word.
    ASSERT_LT(quote->avs, QUOTA_MINIMA_AVS);
    // The share depends on the rendering, so the expected message is built from the measured value
    // with the same two decimals.
    EXPECT_EQ(giudizio_pixel_installazione(*quote),
              "riverifica sui pixel: l'area dell'AVS non e' coperta (quota scura " +
                  fmt::format("{:.2f}", quote->avs) + ", serve almeno 0.9)");
}

TEST(GiudizioPixel, TheAvsIsJudgedBeforeTheControlWord) {
    struct Caso {
        QuotePixel quote;
        // The reason each phase gives for refusing the shares, or nullopt when it accepts them.
        std::optional<std::string> installazione;
        std::optional<std::string> ocr;
    };
    // The first row shows that 0.9 and 0.6 themselves are accepted. 0.894 is refused and prints as
    // 0.89, 0.6051 is refused and prints as 0.61. In the last row both shares are out of range and
    // only the AVS is reported.
    const Caso casi[] = {
        {{0.9, 0.6}, std::nullopt, std::nullopt},
        {{0.894, 0.1},
         "riverifica sui pixel: l'area dell'AVS non e' coperta (quota scura 0.89, serve almeno "
         "0.9)",
         "riverifica sui pixel: l'AVS letto dall'OCR non e' coperto nell'export (quota scura "
         "0.89, serve almeno 0.9)"},
        {{1.0, 0.6051},
         "riverifica sui pixel: l'area di controllo fuori dall'AVS risulta coperta (quota scura "
         "0.61)",
         "riverifica sui pixel: la riga di controllo fuori dall'AVS risulta coperta (quota scura "
         "0.61)"},
        {{0.2, 1.0},
         "riverifica sui pixel: l'area dell'AVS non e' coperta (quota scura 0.20, serve almeno "
         "0.9)",
         "riverifica sui pixel: l'AVS letto dall'OCR non e' coperto nell'export (quota scura "
         "0.20, serve almeno 0.9)"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.quote.avs << " " << caso.quote.controllo);
        EXPECT_EQ(giudizio_pixel_installazione(caso.quote), caso.installazione);
        EXPECT_EQ(giudizio_pixel_ocr(caso.quote), caso.ocr);
    }
}

TEST(FaseOcr, PassesOnTheBuiltInScan) {
    const TmpPrivata tmp;
    Righe uscita;
    EXPECT_TRUE(fase_ocr(pdf_scansione(), uscita.scrittura()));
    // This phase prints no library line, so the summary comes first and the verdict second.
    ASSERT_EQ(uscita.righe.size(), 2U);
    const auto quote =
        quote_di(uscita.righe[0],
                 std::regex("OCR: 1 pagina letta, AVS riconosciuto e coperto nei pixel dell'export "
                            "\\(quota ([01]\\.[0-9]{2}), controllo ([01]\\.[0-9]{2})\\)"));
    EXPECT_GE(quote.avs, QUOTA_MINIMA_AVS);
    EXPECT_LE(quote.controllo, QUOTA_MASSIMA_CONTROLLO);
    EXPECT_EQ(uscita.righe[1], "VERIFICA_OCR: OK");
    EXPECT_TRUE(tmp.residui().empty());
}

// The first case keeps the good scan and points to a program that does not exist. The second keeps
// the usual program and supplies a page with extractable text, on which a pass would say nothing
// about the OCR.
TEST(FaseOcr, FailsWithoutTesseractOrOnAPageThatHasText) {
    struct Caso {
        std::optional<std::string> tesseract;
        std::string documento;
        std::string motivo;
    };
    const Caso casi[] = {
        {"/non/esiste/tesseract", std::string(pdf_scansione()),
         "OCR non eseguibile: 1 pagina non letta (Tesseract o i dati deu/fra/ita mancano?)"},
        {std::nullopt, std::string(pdf_verifica()),
         "la scansione di verifica contiene testo estraibile: non prova l'OCR"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.motivo);
        const TmpPrivata tmp;
        const fixture::VariabileAmbiente tesseract("VELOCARTA_TESSERACT", caso.tesseract);
        Righe uscita;
        EXPECT_FALSE(fase_ocr(caso.documento, uscita.scrittura()));
        // The verdict is the only line: neither failure leaves a partial summary before it.
        EXPECT_EQ(uscita.righe, std::vector<std::string>{"VERIFICA_OCR: FALLITA " + caso.motivo});
        EXPECT_TRUE(tmp.residui().empty());
    }
}

// Folder of the tiny model, a path that the build supplies as a macro.
std::filesystem::path modello_prova() {
    return VELOCARTA_MODELLO_PROVA;
}

// Binary mode keeps the exact bytes, on which both the hash and the size depend. A file that
// cannot be opened gives an empty string and no error, so it would show up as a fingerprint that
// differs.
std::string contenuto(const std::filesystem::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The order matters: the phase prints its fingerprint lines in this order and the tests compare
// them position by position.
constexpr const char* FILE_MODELLO[] = {"encoder.onnx", "testa.onnx", "tokenizer.json"};

// The "impronta" lines of the model in `cartella`, computed here from its files.
std::vector<std::string> righe_impronte(const std::filesystem::path& cartella) {
    std::vector<std::string> righe;
    for (const auto* nome : FILE_MODELLO) {
        const auto byte = contenuto(cartella / nome);
        righe.push_back(fmt::format("impronta {} {} ({} byte)", nome,
                                    modello_nomi::sha256_esadecimale(byte), byte.size()));
    }
    return righe;
}

// The model in `cartella` expected as if it were the one the installation ships.
std::vector<ImprontaAttesa> attese_come(const std::filesystem::path& cartella) {
    // The hashes come from the same folder the phase will read, so its fingerprint comparison
    // succeeds and the test reaches the search for the name.
    std::vector<ImprontaAttesa> attese;
    for (const auto* nome : FILE_MODELLO)
        attese.push_back({nome, modello_nomi::sha256_esadecimale(contenuto(cartella / nome))});
    return attese;
}

// A folder that is set but empty is printed before the failure. With no folder resolved there is
// nothing to print but the verdict. In both cases the phase stops before any fingerprint line.
TEST(FaseNomi, WithoutModelFilesItSaysWhereItLooked) {
    const TmpPrivata tmp;
    const fixture::CartellaTemporanea vuota;
    {
        // The enclosing block ends this guard's life before the next one changes the same
        // variable.
        const fixture::VariabileAmbiente cartella("VELOCARTA_NER_DIR", vuota.percorso().string());
        Righe uscita;
        EXPECT_FALSE(fase_nomi(pdf_nomi(), impronte_attese(), uscita.scrittura()));
        EXPECT_EQ(uscita.righe, (std::vector<std::string>{
                                    "cartella modello nomi: " + vuota.percorso().string(),
                                    "VERIFICA_NOMI: FALLITA il modello dei nomi non si carica da " +
                                        vuota.percorso().string() +
                                        " (cartella mancante, file assenti o alterati)"}));
    }
    {
        // Nothing beside the test executable holds modelli/gliner.
        const fixture::VariabileAmbiente cartella("VELOCARTA_NER_DIR", std::nullopt);
        Righe uscita;
        EXPECT_FALSE(fase_nomi(pdf_nomi(), impronte_attese(), uscita.scrittura()));
        EXPECT_EQ(uscita.righe,
                  std::vector<std::string>{"VERIFICA_NOMI: FALLITA modello nomi: nessun percorso "
                                           "risolvibile"});
    }
    EXPECT_TRUE(tmp.residui().empty());
}

// The tiny model loads, so its fingerprints are printed before they are refused. Three are
// expected and three read: the contents differ, not the number of files.
TEST(FaseNomi, AModelOtherThanTheShippedOneIsNamedFileByFile) {
    const TmpPrivata tmp;
    const fixture::VariabileAmbiente cartella("VELOCARTA_NER_DIR", modello_prova().string());
    Righe uscita;
    EXPECT_FALSE(fase_nomi(pdf_nomi(), impronte_attese(), uscita.scrittura()));
    std::vector<std::string> attese = {"cartella modello nomi: " + modello_prova().string()};
    // The returned vector lives until the loop ends, so its strings can be moved out.
    for (auto& riga : righe_impronte(modello_prova())) attese.push_back(std::move(riga));
    attese.push_back(
        "VERIFICA_NOMI: FALLITA le impronte del modello letto non sono quelle di v2 (3 attese, 3 "
        "lette)");
    EXPECT_EQ(uscita.righe, attese);
    EXPECT_TRUE(tmp.residui().empty());
}

TEST(FaseNomi, TheExpectedFilesMustStillFindTheNameThemselves) {
    // The tiny model expected as if it were the shipped one: it loads, reads the page and
    // knows no "Vavoza_Doderu", so the names the rules found (after the title) are listed.
    const TmpPrivata tmp;
    const fixture::VariabileAmbiente cartella("VELOCARTA_NER_DIR", modello_prova().string());
    Righe uscita;
    EXPECT_FALSE(fase_nomi(pdf_nomi(), attese_come(modello_prova()), uscita.scrittura()));
    // The folder, three fingerprints and the verdict make five lines, which puts the verdict at
    // index 4.
    ASSERT_EQ(uscita.righe.size(), 5U);
    EXPECT_EQ(uscita.righe[4],
              "VERIFICA_NOMI: FALLITA il modello non ha trovato \"Vavoza_Doderu\" (nomi trovati: "
              "[\"Mme Hülya\"])");
    EXPECT_TRUE(tmp.residui().empty());
}

// Matching fingerprints and a name found by the rules are not enough to pass: the name must come
// from the model.
TEST(FaseNomi, PassesWhenTheExpectedModelFindsTheNameItself) {
    // A variant of the tiny model whose head scores the span "Hülya Vavoza_Doderu"; the rules
    // find "Mme Hülya" only, so the name with the surnames is the model's.
    const std::filesystem::path modello = VELOCARTA_MODELLO_NOME;
    const TmpPrivata tmp;
    const fixture::VariabileAmbiente cartella("VELOCARTA_NER_DIR", modello.string());
    Righe uscita;
    EXPECT_TRUE(fase_nomi(pdf_nomi(), attese_come(modello), uscita.scrittura()));
    std::vector<std::string> attese = {"cartella modello nomi: " + modello.string()};
    for (auto& riga : righe_impronte(modello)) attese.push_back(std::move(riga));
    // The summary names the checksum list even here, where the expected fingerprints were computed
    // from the variant's folder.
    attese.push_back("nomi: modello v2 letto da " + modello.string() +
                     ", 1 nome \"Vavoza_Doderu\" dal modello (non dalle regole), impronte uguali "
                     "a checksums/gliner-split-v2.sha256");
    attese.push_back("VERIFICA_NOMI: OK");
    EXPECT_EQ(uscita.righe, attese);
    EXPECT_TRUE(tmp.residui().empty());
}

TEST(ElencoTraVirgolette, QuotesEachTextAndEscapesWhatWouldBreakTheList) {
    EXPECT_EQ(elenco_tra_virgolette({}), "[]");
    EXPECT_EQ(elenco_tra_virgolette({"Anna Rossi"}), "[\"Anna Rossi\"]");
    EXPECT_EQ(elenco_tra_virgolette({"a \"b\"", "c\\d", "e\nf\tg", std::string("h\x01i\x7f")}),
              "[\"a \\\"b\\\"\", \"c\\\\d\", \"e\\nf\\tg\", \"h\\u{1}i\\u{7f}\"]");
    // The two UTF-8 bytes of "ë" are both above 0x7f and must pass through unchanged; escaping
    // them one by one would break the letter.
    EXPECT_EQ(elenco_tra_virgolette({"Zoë"}), "[\"Zoë\"]");
}

}  // namespace
}  // namespace velocarta::verifica
