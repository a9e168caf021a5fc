#include "analysis/analyze_document.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "modello_nomi/supporto_modelli.hpp"
#include "pdfium/render.hpp"
#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"
#include "support/variabile_ambiente.hpp"

namespace velocarta::state {
void PrintTo(const Progresso& p, std::ostream* os) {
    *os << "{" << p.fase << " " << p.pagina << "/" << p.pagine << "}";
}
}  // namespace velocarta::state

namespace velocarta::analysis {
namespace {

using state::Progresso;
using state::StatoRilevazione;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PageNeedsOcr, FewerThanTenLettersOrDigits) {
    struct Caso {
        std::vector<std::string> testi;
        bool ocr;
        const char* perche;
    };
    const Caso casi[] = {
        {{}, true, "no words"},
        {{"ABC", "DEF", "GHI"}, true, "nine letters over three words"},
        {{"ABC", "DEF", "GHIJ"}, false, "ten letters"},
        {{"12.03.2024", "10", "--"}, false, "digits count like letters, punctuation not at all"},
        {{"— … / ( ) [ ] * + = % & !"}, true, "punctuation alone"},
        {{"Zürich", "Genève"}, false, "letters beyond ASCII count once each"},
        {{"     \u00a0  "}, true, "white space alone"},
    };
    for (const auto& caso : casi) {
        std::vector<testo::ParolaPagina> parole;
        for (const auto& t : caso.testi) {
            testo::ParolaPagina parola;
            parola.testo = t;
            parole.push_back(std::move(parola));
        }
        EXPECT_EQ(page_needs_ocr(parole), caso.ocr) << caso.perche;
    }
}

TEST(RenderResolution, LongerSideOfAbout3600Pixels) {
    struct Caso {
        double w, h;
        std::uint32_t dpi;
        const char* perche;
    };
    const Caso casi[] = {
        {612, 792, 300, "Letter: 327, lowered to 300"},
        {792, 612, 300, "the longer side counts, whichever it is"},
        {1000, 500, 259, "259.2, truncated"},
        {3600, 100, 72, "exactly 72"},
        {7200, 7200, 72, "36, raised to 72"},
        {0, 0, 300, "a page box of zero size"},
        {-5, -1, 300, "a side not above zero"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(render_resolution(caso.w, caso.h), caso.dpi) << caso.perche;
}

class AnalyzeDocumentTest : public ::testing::Test {
  protected:
    testo::Uuid registra(const std::string& pdf) {
        return velocarta::prova::registra_pdf(*stato, cartella, "documento.pdf", pdf);
    }
    template <typename F>
    auto con_sessione(const testo::Uuid& id, F&& f) {
        state::SessionLock blocco(*stato);
        state::DocumentSession* sessione = blocco.data().find(id);
        EXPECT_NE(sessione, nullptr);
        return f(*sessione);
    }
    StatoRilevazione stato_di(const testo::Uuid& id) {
        return con_sessione(id, [](auto& s) { return s.detection_state; });
    }

    std::shared_ptr<state::AppState> stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
};

// A page whose entry in the page tree is no page: PDFium counts it and cannot load it.
std::string con_pagine_rotte(std::size_t buone, std::size_t rotte) {
    fixture::CostruttorePdf costruttore = prova::costruttore_documento();
    costruttore.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < buone; ++i) {
        const int contenuto = costruttore.aggiungi_stream(
            "", fixture::testo_in(72, 700, "Seite mit genug Buchstaben"));
        kids += std::to_string(costruttore.aggiungi(
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
                    std::to_string(contenuto) +
                    " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont "
                    "/Helvetica >> >> >> >>")) +
                " 0 R ";
    }
    for (std::size_t i = 0; i < rotte; ++i)
        kids += std::to_string(costruttore.aggiungi("null")) + " 0 R ";
    costruttore.imposta(
        2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(buone + rotte) + " >>");
    return costruttore.costruisci(1);
}

TEST_F(AnalyzeDocumentTest, ADocumentWithoutPagesConcludesAtOnce) {
    const auto id = prova::registra_senza_pagine(*stato);
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    con_sessione(id, [](state::DocumentSession& s) {
        EXPECT_EQ(s.detection_state, StatoRilevazione::conclusa);
        EXPECT_THAT(s.entities, IsEmpty());
        EXPECT_THAT(s.pages_without_text, IsEmpty());
        EXPECT_THAT(s.ocr_checks, IsEmpty());
        EXPECT_EQ(s.run_counter, 1U);
    });
}

TEST_F(AnalyzeDocumentTest, AnUnknownDocumentIsRefused) {
    const auto esito =
        analyze_document(*stato, testo::nuovo_uuid_v4(), ProgressSlot::document_screen);
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error().codice, CodiceErroreAnalisi::DocumentoSconosciuto);
    EXPECT_EQ(messaggio(esito.error()), "documento non aperto");
    EXPECT_EQ(stato->pending_requests.load(), 0U);
}

TEST_F(AnalyzeDocumentTest, NineLettersAreReadByOcrTenAreATextPage) {
    // Each page at the resolution of its size: Letter at 300 dpi, a long strip at 72.
    std::vector<std::uint32_t> risoluzioni;
    std::mutex mutex;
    AnalysisServices servizi = real_analysis_services();
    servizi.ocr = [&](const ocr::OcrInput& input) {
        {
            const std::lock_guard blocco(mutex);
            risoluzioni.push_back(input.dpi);
        }
        return ocr::ocr_page(input);
    };
    const auto id = registra(fixture::pdf_semplice({
        {.larghezza = 612,
         .altezza = 792,
         .contenuto = prova::contenuto({{72, 700, "ABC DEF GHI", 24}})},
        {.larghezza = 612,
         .altezza = 792,
         .contenuto = prova::contenuto({{72, 700, "ABC DEF GHIJ", 24}})},
        {.larghezza = 3600,
         .altezza = 300,
         .contenuto = prova::contenuto({{72, 200, "Zehn Buchstaben"}})},
    }));
    prova::Registro registro;
    stato->document_sink.install(registro.sink());
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen, servizi).has_value());

    EXPECT_THAT(registro.ricevuti(), ElementsAre(Progresso{id, state::FASE_OCR, 0, 3},
                                                 Progresso{id, state::FASE_LETTURA, 1, 3},
                                                 Progresso{id, state::FASE_LETTURA, 2, 3}));
    EXPECT_THAT(risoluzioni, ElementsAre(300, 300, 72));
    con_sessione(id, [](state::DocumentSession& s) {
        EXPECT_EQ(s.detection_state, StatoRilevazione::conclusa);
        // The OCR page is listed from 1; the text pages have their OCR check.
        EXPECT_THAT(s.pages_ocr, ElementsAre(1));
        EXPECT_EQ(s.ocr_checks.size(), 2U);
        EXPECT_TRUE(s.ocr_checks.contains(1) && s.ocr_checks.contains(2));
        ASSERT_TRUE(s.ocr_words.contains(0));
        EXPECT_EQ(s.ocr_words.at(0).front().testo, "ABC DEF GHI");
        EXPECT_THAT(s.pages_without_text, IsEmpty());
        EXPECT_EQ(s.pages_not_analyzed, 0U);
    });
}

TEST_F(AnalyzeDocumentTest, EveryPageFailingIsTheFirstPagesError) {
    const auto id = registra(con_pagine_rotte(0, 2));
    prova::Registro registro;
    stato->batch_sink.install(registro.sink());
    const auto esito = analyze_document(*stato, id, ProgressSlot::batch);
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error().codice, CodiceErroreAnalisi::Motore);
    EXPECT_EQ(esito.error().motore, pdf::page_index_error(0, 2));
    EXPECT_EQ(stato_di(id), StatoRilevazione::fallita);
    // A failed page still reports, as "lettura", to the sink the flag chose.
    EXPECT_THAT(registro.ricevuti(), ElementsAre(Progresso{id, state::FASE_LETTURA, 0, 2},
                                                 Progresso{id, state::FASE_LETTURA, 1, 2}));
    EXPECT_EQ(stato->pending_requests.load(), 0U);
}

TEST_F(AnalyzeDocumentTest, SomePagesFailingStillConcludes) {
    const auto id = registra(con_pagine_rotte(1, 1));
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    con_sessione(id, [](state::DocumentSession& s) {
        EXPECT_EQ(s.detection_state, StatoRilevazione::conclusa);
        EXPECT_EQ(s.pages_not_analyzed, 1U);
        EXPECT_THAT(s.pages_ocr, IsEmpty());
        EXPECT_THAT(s.pages_failed_without_text, IsEmpty());
        EXPECT_TRUE(s.ocr_checks.contains(0));
        EXPECT_FALSE(s.ocr_checks.contains(1));
    });
}

TEST_F(AnalyzeDocumentTest, WithoutTesseractAnOcrPageFailsAndATextPageKeepsItsText) {
    const auto id = registra(
        fixture::pdf_semplice({{.contenuto = prova::contenuto({{72, 700, "Herr Hans Muster"}})},
                               {.contenuto = prova::contenuto({{72, 700, "Seite 2"}})}}));
    con_sessione(id, [](state::DocumentSession& s) { s.search_terms = {"Muster"}; });
    {
        const fixture::VariabileAmbiente senza("VELOCARTA_TESSERACT",
                                               "/nessuna/cartella/tesseract");
        ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    }
    con_sessione(id, [](state::DocumentSession& s) {
        EXPECT_EQ(s.detection_state, StatoRilevazione::conclusa);
        // The text page's comparison failed: its check says so and its findings stay.
        ASSERT_TRUE(s.ocr_checks.contains(0));
        EXPECT_EQ(s.ocr_checks.at(0).status, state::EsitoControlloOcr::fallito);
        EXPECT_THAT(s.pages_drawn_unread, ElementsAre(1));
        EXPECT_TRUE(std::any_of(s.entities.begin(), s.entities.end(), [](const auto& e) {
            return e.kind.valore == testo::Tipo::cercato_da_te && e.text == "Muster";
        }));
        // The OCR page could not be read at all.
        EXPECT_EQ(s.pages_not_analyzed, 1U);
        EXPECT_FALSE(s.ocr_checks.contains(1));
    });
}

// An analysis on a thread of its own whose first OCR reading waits until the test lets it go
// on; it is let go at the latest when the object goes, so a failed assertion never leaves the
// thread waiting. A run that never reaches its OCR fails the test after a generous deadline.
class CorsaTrattenuta {
  public:
    CorsaTrattenuta(state::AppState& stato, const testo::Uuid& id) {
        servizi_.ocr = [this](const ocr::OcrInput& input) {
            if (primo_.exchange(false)) {
                dentro_.set_value();
                via_.wait();
            }
            return ocr::ocr_page(input);
        };
        corsa_ = std::async(std::launch::async, [this, &stato, id] {
            return analyze_document(stato, id, ProgressSlot::document_screen, servizi_);
        });
        if (dentro_.get_future().wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            ADD_FAILURE() << "the analysis never reached its first OCR reading";
    }
    ~CorsaTrattenuta() { lascia(); }
    CorsaTrattenuta(const CorsaTrattenuta&) = delete;
    CorsaTrattenuta& operator=(const CorsaTrattenuta&) = delete;

    std::expected<void, ErroreAnalisi> esito() {
        lascia();
        return corsa_.get();
    }

  private:
    void lascia() {
        if (!lasciata_.exchange(true)) via_.count_down();
    }

    std::promise<void> dentro_;
    std::latch via_{1};
    std::atomic<bool> primo_{true};
    std::atomic<bool> lasciata_{false};
    AnalysisServices servizi_ = real_analysis_services();
    std::future<std::expected<void, ErroreAnalisi>> corsa_;  // joined before the rest goes
};

std::vector<testo::Uuid> ids(const std::vector<testo::Entita>& entita) {
    std::vector<testo::Uuid> elenco;
    for (const auto& e : entita) elenco.push_back(e.id);
    return elenco;
}

TEST_F(AnalyzeDocumentTest, ASecondCallWhileOneRunsIsRefusedAndChangesNothing) {
    const auto id = registra(
        fixture::pdf_semplice({{.contenuto = prova::contenuto({{72, 700, "Herr Hans Muster"}})}}));
    CorsaTrattenuta prima(*stato, id);
    const auto seconda = analyze_document(*stato, id, ProgressSlot::document_screen);
    ASSERT_FALSE(seconda.has_value());
    EXPECT_EQ(seconda.error().codice, CodiceErroreAnalisi::RilevazioneInCorso);
    EXPECT_EQ(messaggio(seconda.error()), "rilevazione in corso: aspetta che finisca");
    EXPECT_EQ(con_sessione(id, [](auto& s) { return s.run_counter; }), 1U);
    EXPECT_EQ(stato_di(id), StatoRilevazione::in_corso);
    EXPECT_TRUE(prima.esito().has_value());
    EXPECT_EQ(stato_di(id), StatoRilevazione::conclusa);
}

TEST_F(AnalyzeDocumentTest, ASupersededRunLeavesTheNewerRunsResults) {
    const auto id = registra(
        fixture::pdf_semplice({{.contenuto = prova::contenuto({{72, 700, "Herr Hans Muster"}})}}));
    con_sessione(id, [](state::DocumentSession& s) { s.search_terms = {"Muster"}; });
    CorsaTrattenuta vecchia(*stato, id);
    // Whatever ended the old run's hold of the session (a reset, say), a new run starts.
    con_sessione(
        id, [](state::DocumentSession& s) { s.detection_state = StatoRilevazione::non_eseguita; });
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    const auto nuove = con_sessione(id, [](auto& s) { return ids(s.entities); });
    ASSERT_FALSE(nuove.empty());

    EXPECT_TRUE(vecchia.esito().has_value());
    con_sessione(id, [&](state::DocumentSession& s) {
        EXPECT_EQ(s.detection_state, StatoRilevazione::conclusa);
        EXPECT_EQ(s.run_counter, 2U);
        EXPECT_EQ(ids(s.entities), nuove);
    });
}

TEST_F(AnalyzeDocumentTest, TheQrReaderSeesThePagesDrawnWithoutAnnotations) {
    // Page 1 carries a square annotation painted black: the OCR's rendering shows it, the QR
    // reader's images must not, while page 0's may be the OCR's own rendering.
    fixture::CostruttorePdf costruttore = prova::costruttore_documento();
    const int aspetto = costruttore.aggiungi_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 200 40]", "0 g 0 0 200 40 re f");
    const int nota =
        costruttore.aggiungi("<< /Type /Annot /Subtype /Square /Rect [100 600 300 640] /AP << /N " +
                             std::to_string(aspetto) + " 0 R >> >>");
    const auto testo = prova::contenuto({{72, 700, "Seite mit genug Buchstaben"}});
    const std::string pdf = fixture::pdf_semplice(
        {{.contenuto = testo},
         {.contenuto = testo, .voci_extra = "/Annots [" + std::to_string(nota) + " 0 R]"}},
        "", std::move(costruttore));
    const auto id = registra(pdf);

    std::mutex mutex;
    std::map<std::uint32_t, std::vector<testo::ImmagineGrigia>> viste;
    AnalysisServices servizi = real_analysis_services();
    servizi.ocr = [](const ocr::OcrInput&) -> std::expected<ocr::OcrResult, pdf::PdfEngineError> {
        return ocr::OcrResult{};
    };
    servizi.qr = [&](std::vector<testo::ImmagineGrigia> immagini, std::uint32_t pagina, double,
                     double) {
        const std::lock_guard blocco(mutex);
        viste[pagina] = std::move(immagini);
        return std::vector<testo::Entita>{};
    };
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen, servizi).has_value());

    fixture::scrivi_file(cartella / "copia.pdf", pdf);
    const auto copia = pdf::open_pdf_file(cartella / "copia.pdf");
    ASSERT_TRUE(copia.has_value());
    ASSERT_EQ(viste.size(), 2U);
    for (std::uint32_t pagina = 0; pagina < 2; ++pagina) {
        ASSERT_EQ(viste[pagina].size(), 2U) << "page " << pagina;
        for (std::size_t i = 0; i < 2; ++i) {
            const std::uint32_t dpi = i == 0 ? 150 : 300;
            const auto piana = pdf::render_pdf_page(*copia, pagina, dpi, pdf::RENDER_PLAIN);
            ASSERT_TRUE(piana.has_value());
            const auto attesa = testo::rgb_in_grigio(piana->width, piana->height, piana->pixels);
            const auto& vista = viste[pagina][i];
            EXPECT_EQ(vista.larghezza, attesa.larghezza) << "page " << pagina << " " << dpi;
            EXPECT_EQ(vista.altezza, attesa.altezza) << "page " << pagina << " " << dpi;
            EXPECT_TRUE(vista.pixel == attesa.pixel) << "page " << pagina << " " << dpi;
        }
    }
}

TEST_F(AnalyzeDocumentTest, AnExceptionInsideTheLoopLeavesTheRunFailed) {
    const auto id = registra(
        fixture::pdf_semplice({{.contenuto = prova::contenuto({{72, 700, "Herr Hans Muster"}})}}));
    AnalysisServices servizi = real_analysis_services();
    servizi.qr = [](std::vector<testo::ImmagineGrigia>, std::uint32_t, double,
                    double) -> std::vector<testo::Entita> {
        throw std::runtime_error("lettore guasto");
    };
    EXPECT_THROW((void)analyze_document(*stato, id, ProgressSlot::document_screen, servizi),
                 std::runtime_error);
    EXPECT_EQ(stato_di(id), StatoRilevazione::fallita);
    EXPECT_EQ(stato->pending_requests.load(), 0U);
    // A failed run may be started again.
    EXPECT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    EXPECT_EQ(stato_di(id), StatoRilevazione::conclusa);
}

TEST_F(AnalyzeDocumentTest, ManualRedactionsSurviveANewAnalysisAndAutomaticOnesAreRebuilt) {
    const auto id = registra(fixture::pdf_semplice(
        {{.contenuto =
              prova::contenuto({{72, 700, "Herr Hans Muster"}, {72, 680, "Muster AG"}})}}));
    const state::Redaction manuale{.id = {testo::nuovo_uuid_v4()},
                                   .rect = {10, 10, 50, 50},
                                   .page = 0,
                                   .source = redazione::OrigineRedazione::manuale};
    con_sessione(id, [&](state::DocumentSession& s) {
        s.search_terms = {"Muster"};
        s.redactions = {manuale};
    });
    const auto automatiche = [&] {
        return con_sessione(id, [](state::DocumentSession& s) {
            std::vector<state::Redaction> collegate;
            for (const auto& r : s.redactions) {
                if (r.source != redazione::OrigineRedazione::entita) continue;
                const auto entita = std::find_if(s.entities.begin(), s.entities.end(),
                                                 [&](const auto& e) { return e.id == r.entita; });
                EXPECT_NE(entita, s.entities.end());
                collegate.push_back(r);
            }
            return collegate;
        });
    };
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    const auto prime = automatiche();
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    const auto seconde = automatiche();

    const auto redazioni = con_sessione(id, [](auto& s) { return s.redactions; });
    ASSERT_EQ(redazioni.size(), seconde.size() + 1);
    EXPECT_EQ(redazioni.front(), manuale);
    ASSERT_GE(prime.size(), 2U) << "both search hits are covered";
    ASSERT_EQ(seconde.size(), prime.size());
    for (std::size_t i = 0; i < prime.size(); ++i) {
        EXPECT_EQ(seconde[i].rect, prime[i].rect);
        EXPECT_NE(seconde[i].id, prime[i].id);
    }
}

// The holder the application starts with, its model folder given.
std::shared_ptr<modello_nomi::StatoNer> modello_in(std::filesystem::path cartella) {
    auto ner = std::make_shared<modello_nomi::StatoNer>();
    ner->abilitato = true;
    ner->cartella_modello = std::move(cartella);
    return ner;
}

TEST_F(AnalyzeDocumentTest, TheModelsNamesAreConfirmedAcrossTheDocument) {
    stato->ner = modello_in(modello_nomi::prova::modello_buono());
    const auto id = registra(
        fixture::pdf_semplice({{.contenuto = prova::contenuto({{72, 700, "Maria ha firmato"}})}}));
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    con_sessione(id, [](state::DocumentSession& s) {
        EXPECT_EQ(s.ner_state, modello_nomi::StatoPagina::letto);
        EXPECT_THAT(s.ner_pages, IsEmpty()) << "the run's model results are used up at the end";
        EXPECT_EQ(s.name_pass_record.span_totali, 1U);
        EXPECT_THAT(s.name_pass_record.entita, IsEmpty());
        ASSERT_EQ(s.entities.size(), 1U);
        const auto& nome = s.entities[0];
        EXPECT_EQ(nome.kind, testo::TipoEntita(testo::Tipo::nome_persona));
        EXPECT_EQ(nome.text, "Maria");
        EXPECT_EQ(nome.rule_code, "gliner_multi_pii-v1");
        EXPECT_TRUE(nome.needs_confirmation);
        EXPECT_EQ(nome.decision, testo::Decisione::accettata);
    });
}

TEST_F(AnalyzeDocumentTest, WithoutModelFilesTheModelIsRecordedAsNotLoadable) {
    const fixture::CartellaTemporanea vuota;
    stato->ner = modello_in(vuota.percorso());
    const auto id = registra(fixture::pdf_semplice(
        {{.contenuto = prova::contenuto({{72, 700, "il signor Anna Rossi"}})}}));
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    con_sessione(id, [](state::DocumentSession& s) {
        EXPECT_EQ(s.detection_state, StatoRilevazione::conclusa);
        EXPECT_EQ(s.ner_state, modello_nomi::StatoPagina::non_disponibile);
    });
}

}  // namespace
}  // namespace velocarta::analysis
