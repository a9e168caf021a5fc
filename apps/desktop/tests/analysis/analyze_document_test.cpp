#include "analysis/analyze_document.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <latch>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "analysis/memoria_in_volo.hpp"
#include "modello_nomi/supporto_modelli.hpp"
#include "ocr/posti_tesseract.hpp"
#include "pdfium/render.hpp"
#include "review/review_state.hpp"
#include "sistema/nuclei.hpp"
#include "support/campionatore.hpp"
#include "support/documenti_analisi.hpp"
#include "support/documenti_campione.hpp"
#include "support/limite_tesseract.hpp"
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
using ::testing::IsSupersetOf;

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
    // A session of its own for `pdf`, kept in `altra`, whose user searched "Muster".
    testo::Uuid registra_cercando_muster(const fixture::CartellaTemporanea& altra,
                                         const std::string& pdf) {
        const auto id = velocarta::prova::registra_pdf(*stato, altra, "documento.pdf", pdf);
        con_sessione(id, [](state::DocumentSession& s) {
            s.search_terms = {state::CoveredTerm{"Muster", {}}};
        });
        return id;
    }

    std::shared_ptr<state::AppState> stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
};

// A document of text pages in the given order, where a null text stands for a page whose entry
// in the page tree is no page: PDFium counts it and cannot load it.
std::string con_pagine(const std::vector<const char*>& testi) {
    fixture::CostruttorePdf costruttore = prova::costruttore_documento();
    costruttore.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (const char* testo : testi) {
        if (testo == nullptr) {
            kids += std::to_string(costruttore.aggiungi("null")) + " 0 R ";
            continue;
        }
        const int contenuto = costruttore.aggiungi_stream("", fixture::testo_in(72, 700, testo));
        kids += std::to_string(costruttore.aggiungi(
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
                    std::to_string(contenuto) +
                    " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont "
                    "/Helvetica >> >> >> >>")) +
                " 0 R ";
    }
    costruttore.imposta(
        2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(testi.size()) + " >>");
    return costruttore.costruisci(1);
}

std::string con_pagine_rotte(std::size_t buone, std::size_t rotte) {
    std::vector<const char*> testi(buone, "Seite mit genug Buchstaben");
    testi.insert(testi.end(), rotte, nullptr);
    return con_pagine(testi);
}

// The review state as the interface receives it, with every entity and redaction id masked: the
// ids are random, everything else must not depend on how many pages were in flight.
std::string stato_revisione_senza_id(state::AppState& stato, const testo::Uuid& id) {
    state::SessionLock blocco(stato);
    const state::DocumentSession* sessione = blocco.data().find(id);
    EXPECT_NE(sessione, nullptr);
    if (sessione == nullptr) return {};
    static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_replace(
        review::serialize_review_state(review::review_state_of(*sessione)).dump(1), uuid, "<id>");
}

// Threads of this process, and its child processes that are still there (a Tesseract left
// behind would be one).
std::size_t thread_del_processo() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                      std::filesystem::directory_iterator{}));
}

std::vector<std::string> processi_figli() {
    std::vector<std::string> figli;
    for (const auto& voce : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(voce.path() / "stat");
        std::string riga;
        if (!std::getline(stat, riga)) continue;
        // pid (comm) state ppid ...: the command may hold spaces and parentheses.
        const auto chiusa = riga.rfind(')');
        if (chiusa == std::string::npos) continue;
        std::istringstream resto(riga.substr(chiusa + 1));
        char stato_processo = 0;
        long genitore = 0;
        resto >> stato_processo >> genitore;
        if (genitore == ::getpid()) figli.push_back(riga.substr(0, chiusa + 1));
    }
    return figli;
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
    std::map<std::uint32_t, std::uint32_t> risoluzioni;
    std::mutex mutex;
    AnalysisServices servizi = real_analysis_services();
    servizi.ocr = [&](const ocr::OcrInput& input, const ocr::OpzioniOcr& opzioni) {
        {
            const std::lock_guard blocco(mutex);
            risoluzioni[input.pagina] = input.dpi;
        }
        return ocr::ocr_page(input, opzioni);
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
    EXPECT_EQ(risoluzioni, (std::map<std::uint32_t, std::uint32_t>{{0, 300}, {1, 300}, {2, 72}}));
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

TEST_F(AnalyzeDocumentTest, EveryLetterALigatureStandsForIsReadAndFound) {
    // Set with ligatures: the ff of Steffen, Jeffrey and Hoffmann is one glyph of two letters.
    const auto righe =
        prova::righe_di_testo({"Zeuge: Steffen Keller", "Partei: Jeffrey Brunner",
                               "Vertreter: Steffen Hoffmann, max.hoffmann@example.ch",
                               "Adresse: Pfeifferstrasse 14, 8200 Schaffhausen",
                               "Konto CH93 0076 2011 6238 5295 7 Treffler"});
    const auto id = registra(fixture::pdf_semplice(
        {{.contenuto = prova::contenuto(righe, prova::Scrittura::legature)}}));
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    con_sessione(id, [](state::DocumentSession& s) {
        std::vector<std::string> testi;
        for (const auto& e : s.entities) testi.push_back(e.text);
        // The findings keep the comma after a name or a street as they do in Helvetica.
        EXPECT_THAT(testi, IsSupersetOf({"Steffen Keller", "Jeffrey Brunner", "Steffen Hoffmann,",
                                         "max.hoffmann@example.ch", "Pfeifferstrasse 14,",
                                         "Schaffhausen", "CH93 0076 2011 6238 5295 7"}));
        // OCR reads the two letters of each glyph, as the text layer now gives them.
        ASSERT_TRUE(s.ocr_checks.contains(0));
        EXPECT_THAT(s.ocr_checks.at(0).discordant_words, IsEmpty());
        EXPECT_EQ(s.ocr_checks.at(0).count_mismatch_visible, 0U);
        EXPECT_EQ(s.ocr_checks.at(0).count_in_pieces, 0U);
    });
}

TEST_F(AnalyzeDocumentTest, EveryPageFailingIsTheFirstPagesError) {
    const auto id = registra(con_pagine_rotte(0, 2));
    prova::Registro registro;
    stato->batch_sink.install(registro.sink());
    const auto esito = analyze_document(*stato, id, ProgressSlot::batch);
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error().codice, CodiceErroreAnalisi::Motore);
    EXPECT_EQ(esito.error().motore, pdf::page_not_loadable_error(0));
    EXPECT_EQ(stato_di(id), StatoRilevazione::fallita);
    // A failed page still reports, as "lettura", to the sink the flag chose.
    EXPECT_THAT(registro.ricevuti(), ElementsAre(Progresso{id, state::FASE_LETTURA, 0, 2},
                                                 Progresso{id, state::FASE_LETTURA, 1, 2}));
    EXPECT_EQ(stato->pending_requests.load(), 0U);
}

// Damaged files are read as readers show them: the line of every page with unusable boxes is
// found where it lies on the page as shown, and a form left out for its field tree gives its
// filled field's value as page text, found as a name though no longer as a filled field.
TEST_F(AnalyzeDocumentTest, DamagedFilesAreReadAsReadersShowThem) {
    struct Caso {
        std::string pdf;
        std::string nome;
        double linea_di_base;         // of the name, in PDF points from the page's lower edge
        std::vector<double> altezze;  // of each page as shown
        std::uint64_t campi;          // filled form fields
    };
    const Caso casi[] = {
        {fixture::pdf_riquadri_inutilizzabili(), "Hans Muster", 300, {792, 842, 792}, 0},
        {fixture::pdf_campi_condivisi(26), "Mario Rossi", 606, {842}, 0},
        {fixture::pdf_campi_condivisi(3), "Mario Rossi", 606, {842}, 1},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome + ", filled fields " + std::to_string(caso.campi));
        const auto id = registra(caso.pdf);
        ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
        con_sessione(id, [&](state::DocumentSession& s) {
            EXPECT_EQ(s.filled_form_fields, caso.campi);
            EXPECT_EQ(s.pages_not_analyzed, 0U);
            for (std::uint32_t p = 0; p < caso.altezze.size(); ++p) {
                const auto trovato =
                    std::find_if(s.entities.begin(), s.entities.end(), [&](const auto& e) {
                        return e.page == p && e.text == caso.nome &&
                               e.kind == testo::TipoEntita(testo::Tipo::nome_persona);
                    });
                ASSERT_NE(trovato, s.entities.end()) << "page " << p;
                EXPECT_NEAR(trovato->rects.front().y1, caso.altezze[p] - caso.linea_di_base, 6)
                    << "page " << p;
            }
        });
    }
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
    con_sessione(id, [](state::DocumentSession& s) {
        s.search_terms = {state::CoveredTerm{"Muster", {}}};
    });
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
    CorsaTrattenuta(state::AppState& stato, const testo::Uuid& id, std::size_t in_volo = 1) {
        servizi_.ocr = [this](const ocr::OcrInput& input, const ocr::OpzioniOcr& opzioni) {
            if (primo_.exchange(false)) {
                dentro_.set_value();
                via_.wait();
            }
            return ocr::ocr_page(input, opzioni);
        };
        corsa_ = std::async(std::launch::async, [this, &stato, id, in_volo] {
            return analyze_document(stato, id, ProgressSlot::document_screen, servizi_, in_volo);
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
    // Five pages, four in flight: the old run is held in one page's OCR while others of its
    // pages go on.
    const auto id =
        registra(con_pagine({"Herr Hans Muster", "Frau Anna Muster", "Seite drei ohne Namen",
                             "Muster AG in Bern", "Herr Peter Muster"}));
    con_sessione(id, [](state::DocumentSession& s) {
        s.search_terms = {state::CoveredTerm{"Muster", {}}};
    });
    CorsaTrattenuta vecchia(*stato, id, 4);
    // Whatever ended the old run's hold of the session (a reset, say), a new run starts.
    con_sessione(
        id, [](state::DocumentSession& s) { s.detection_state = StatoRilevazione::non_eseguita; });
    ASSERT_TRUE(
        analyze_document(*stato, id, ProgressSlot::document_screen, real_analysis_services(), 4)
            .has_value());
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
    servizi.ocr = [](const ocr::OcrInput&,
                     const ocr::OpzioniOcr&) -> std::expected<ocr::OcrResult, pdf::PdfEngineError> {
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

TEST_F(AnalyzeDocumentTest, AnExceptionOnAWorkerFailsTheRunAndLeavesNoThreadOrTesseractBehind) {
    // Six pages read by the real Tesseract, four in flight; the QR reader breaks on the third.
    const auto id = registra(con_pagine(std::vector<const char*>(6, "Herr Hans Muster")));
    AnalysisServices servizi = real_analysis_services();
    servizi.qr = [](std::vector<testo::ImmagineGrigia> immagini, std::uint32_t pagina, double w,
                    double h) -> std::vector<testo::Entita> {
        if (pagina == 2) throw std::runtime_error("lettore guasto");
        return real_analysis_services().qr(std::move(immagini), pagina, w, h);
    };
    const std::size_t thread_prima = thread_del_processo();
    EXPECT_THROW((void)analyze_document(*stato, id, ProgressSlot::document_screen, servizi, 4),
                 std::runtime_error);
    EXPECT_EQ(stato_di(id), StatoRilevazione::fallita);
    EXPECT_EQ(stato->pending_requests.load(), 0U);
    EXPECT_EQ(thread_del_processo(), thread_prima);
    EXPECT_THAT(processi_figli(), IsEmpty());
    // A failed run may be started again.
    EXPECT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen).has_value());
    EXPECT_EQ(stato_di(id), StatoRilevazione::conclusa);
}

// An OCR that reads nothing, after a pause that makes the earlier pages finish last.
AnalysisServices ocr_muta_piu_lenta_prima(std::uint32_t pagine) {
    AnalysisServices servizi = real_analysis_services();
    servizi.ocr =
        [pagine](const ocr::OcrInput& input,
                 const ocr::OpzioniOcr&) -> std::expected<ocr::OcrResult, pdf::PdfEngineError> {
        std::this_thread::sleep_for(std::chrono::milliseconds(40) * (pagine - input.pagina));
        return ocr::OcrResult{};
    };
    return servizi;
}

TEST_F(AnalyzeDocumentTest, WithFourPagesInFlightProgressStillComesPageByPage) {
    const auto id = registra(con_pagine(std::vector<const char*>(7, "Herr Hans Muster")));
    prova::Registro registro;
    stato->document_sink.install(registro.sink());
    ASSERT_TRUE(
        analyze_document(*stato, id, ProgressSlot::document_screen, ocr_muta_piu_lenta_prima(7), 4)
            .has_value());
    std::vector<Progresso> attesi;
    for (std::uint32_t p = 0; p < 7; ++p) attesi.push_back({id, state::FASE_LETTURA, p, 7});
    EXPECT_EQ(registro.ricevuti(), attesi);
}

TEST_F(AnalyzeDocumentTest, APageFailingAmongFourInFlightIsCountedAsBefore) {
    // Page 2 cannot be loaded; page 4, read whole by OCR, fails there.
    const std::string pdf =
        con_pagine({"Herr Hans Muster", "Frau Anna Muster", nullptr, "Seite mit genug Buchstaben",
                    "Seite 5", "Herr Peter Muster", "Muster AG in Bern"});
    AnalysisServices servizi = ocr_muta_piu_lenta_prima(7);
    const auto muta = servizi.ocr;
    servizi.ocr = [muta](const ocr::OcrInput& input, const ocr::OpzioniOcr& opzioni)
        -> std::expected<ocr::OcrResult, pdf::PdfEngineError> {
        if (input.pagina == 4) {
            return std::unexpected(
                pdf::text_error(pdf::PdfEngineErrorKind::OcrFailed, "tesseract guasto"));
        }
        return muta(input, opzioni);
    };
    std::vector<std::string> stati;
    for (const std::size_t in_volo : {1, 4}) {
        const fixture::CartellaTemporanea altra;
        const auto id = registra_cercando_muster(altra, pdf);
        prova::Registro registro;
        stato->document_sink.install(registro.sink());
        ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen, servizi, in_volo)
                        .has_value())
            << in_volo;
        con_sessione(id, [&](state::DocumentSession& s) {
            EXPECT_EQ(s.detection_state, StatoRilevazione::conclusa);
            EXPECT_EQ(s.pages_not_analyzed, 2U) << in_volo;
            EXPECT_FALSE(s.ocr_checks.contains(2) || s.ocr_checks.contains(4));
        });
        EXPECT_EQ(registro.ricevuti().at(4), (Progresso{id, state::FASE_OCR, 4, 7}));
        EXPECT_EQ(registro.ricevuti().size(), 7U);
        stati.push_back(stato_revisione_senza_id(*stato, id));
    }
    EXPECT_EQ(stati[0], stati[1]);
}

TEST_F(AnalyzeDocumentTest, AnInteractiveRequestIsServedWhileFourPagesAreInFlight) {
    const auto id = registra(con_pagine(std::vector<const char*>(6, "Herr Hans Muster")));
    std::atomic<int> entrate{0};
    std::latch dentro(4);
    std::latch via(1);
    AnalysisServices servizi = real_analysis_services();
    servizi.ocr =
        [&](const ocr::OcrInput&,
            const ocr::OpzioniOcr&) -> std::expected<ocr::OcrResult, pdf::PdfEngineError> {
        if (++entrate <= 4) dentro.count_down();
        via.wait();
        return ocr::OcrResult{};
    };
    prova::Registro registro;
    stato->document_sink.install(registro.sink());
    auto corsa = std::async(std::launch::async, [&] {
        return analyze_document(*stato, id, ProgressSlot::document_screen, servizi, 4);
    });
    // The run is let go however this test ends.
    std::atomic<bool> lasciata{false};
    const auto lascia = [&] {
        if (!lasciata.exchange(true)) via.count_down();
    };
    struct AllaFine {
        std::function<void()> azione;
        ~AllaFine() { azione(); }
    } alla_fine{lascia};
    dentro.wait();
    // Four pages wait in their OCR: none is read beyond them.
    EXPECT_EQ(registro.ricevuti().size(), 4U);
    {
        // What a page view does: the session and PDFium, at once.
        state::ForegroundRequest richiesta(*stato);
        const auto* sessione = richiesta.data().find(id);
        ASSERT_NE(sessione, nullptr);
        EXPECT_TRUE(
            pdf::render_pdf_page(sessione->pdf, 5, 72, pdf::RENDER_ANNOTATIONS).has_value());
        EXPECT_EQ(sessione->detection_state, StatoRilevazione::in_corso);
    }
    lascia();
    EXPECT_TRUE(corsa.get().has_value());
    EXPECT_EQ(registro.ricevuti().size(), 6U);
}

// A document of every kind of page: text pages naming people, a scanned page, a page with a
// stamp over its text, a page naming again who the others named.
std::string documento_misto() {
    auto costruttore = prova::costruttore_documento();
    std::vector<fixture::PaginaFixture> pagine;
    pagine.push_back(
        {.contenuto = prova::contenuto({{72, 760, "Bezirksgericht Zürich"},
                                        {72, 744, "Hans Muster, geboren am 03.04.1975,"},
                                        {72, 728, "Bahnhofstrasse 12, 8001 Zürich"}})});
    pagine.push_back(prova::pagina_scansionata(costruttore, {{72, 760, "Monsieur Jean Dupont"},
                                                             {72, 744, "Rue du Lac 14"},
                                                             {72, 728, "1003 Lausanne"}}));
    pagine.push_back(
        {.contenuto = prova::contenuto({{72, 760, "Zahlungen auf IBAN CH93 0076 2011 6238 5295 7."},
                                        {72, 744, "Tel. 044 123 45 67"}})});
    pagine.push_back(prova::pagina_con_timbro(
        costruttore,
        {{72, 760, "Die Eingabe ist fristgerecht eingegangen."},
         {72, 728, "Herr Bernasconi erhält eine Kopie."}},
        {{8, 26, "EINGANG 15.03.2024", 16}, {8, 6, "Bernasconi", 16}}, 300, 700, 200, 50));
    pagine.push_back({.contenuto = prova::contenuto(
                          {{72, 760, "Der Kläger Muster und Monsieur Dupont sind anwesend."}})});
    return fixture::pdf_semplice(pagine, "", std::move(costruttore));
}

TEST_F(AnalyzeDocumentTest, FourPagesInFlightGiveTheReviewStateOfOnePageAfterTheOther) {
    const std::string pdf = documento_misto();
    std::vector<std::string> stati;
    for (const std::size_t in_volo : {1, 4}) {
        const fixture::CartellaTemporanea altra;
        const auto id = registra_cercando_muster(altra, pdf);
        ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen,
                                     real_analysis_services(), in_volo)
                        .has_value());
        stati.push_back(stato_revisione_senza_id(*stato, id));
    }
    EXPECT_NE(stati[0].find("Bernasconi"), std::string::npos) << stati[0];
    EXPECT_EQ(stati[0], stati[1]);
}

// Twenty pages of every kind, as a long ruling has them: text pages naming people, scanned
// pages, pages with a stamp over their text, pages naming again who others named; their lines
// written one Tj each or, on every other page, as one kerned run. The text pages are small, so
// that Tesseract reads them quickly.
std::string venti_pagine() {
    auto costruttore = prova::costruttore_documento();
    const char* const cognomi[] = {"Muster", "Bernasconi", "Dupont", "Favre", "Rossi", "Keller"};
    std::vector<fixture::PaginaFixture> pagine;
    for (int i = 0; i < 20; ++i) {
        const std::string cognome = cognomi[i % 6];
        const std::string numero = std::to_string(i + 1);
        const auto scrittura = i % 2 == 0 ? prova::Scrittura::tj : prova::Scrittura::tj_crenato;
        std::vector<prova::Riga> righe;
        switch (i % 5) {
            case 0:
                righe = {{36, 260, "Bezirksgericht Zürich, Seite " + numero},
                         {36, 244, "Hans " + cognome + ", geboren am 03.04.1975,"},
                         {36, 228, "Bahnhofstrasse " + numero + ", 8001 Zürich"}};
                break;
            case 1:
                pagine.push_back(
                    prova::pagina_scansionata(costruttore, {{72, 760, "Monsieur Jean " + cognome},
                                                            {72, 744, "Rue du Lac " + numero},
                                                            {72, 728, "1003 Lausanne"}}));
                continue;
            case 2:
                righe = {{36, 260, "Zahlungen auf IBAN CH93 0076 2011 6238 5295 7."},
                         {36, 244, "Tel. 044 123 45 " + std::to_string(10 + i)}};
                break;
            case 3:
                pagine.push_back(prova::pagina_con_timbro(
                    costruttore,
                    {{72, 760, "Die Eingabe ist fristgerecht eingegangen."},
                     {72, 728, "Herr " + cognome + " erhält eine Kopie."}},
                    {{8, 26, "EINGANG 15.03.2024", 16}, {8, 6, cognome, 16}}, 300, 700, 200, 50));
                continue;
            default:
                righe = {
                    {36, 260, "Der Kläger " + cognome + " und Monsieur Dupont sind anwesend."}};
                break;
        }
        pagine.push_back(
            {.larghezza = 420, .altezza = 300, .contenuto = prova::contenuto(righe, scrittura)});
    }
    return fixture::pdf_semplice(pagine, "", std::move(costruttore));
}

// With one page after the other, four pages, a page a core, a page a core sharing two
// Tesseract processes, and a page a core held by a memory budget to one page and to two pages,
// the twenty pages give one review state (ids masked) and their progress page by page; the
// Tesseract processes never pass the bound, as the runner counts them and as /proc shows them.
TEST_F(AnalyzeDocumentTest, TwentyPagesGiveOneReviewStateWhateverThePagesInFlight) {
    const std::string pdf = venti_pagine();
    const std::size_t tutti = std::max<std::size_t>(sistema::nuclei_in_linea(), 4);
    // What one of its A4 pages, the largest, is reckoned to hold with a page a core; three of
    // its smallest pages (420 x 300 points) are reckoned to hold more than two of these.
    const std::uint64_t pagina =
        costo_pagina_in_volo({.ocr = 2480ULL * 3508, .qr_basso = 1240ULL * 1754}, 1);
    struct Caso {
        std::size_t in_volo;
        std::size_t limite;
        std::optional<std::uint64_t> budget;
        const char* perche;
    };
    const Caso casi[] = {
        {1, tutti, std::nullopt, "one page after the other"},
        {4, tutti, std::nullopt, "four pages in flight"},
        {tutti, tutti, std::nullopt, "a page a core"},
        {tutti, 2, std::nullopt, "a page a core, two Tesseract processes for them all"},
        {tutti, tutti, 1, "a budget for one page at a time"},
        {tutti, tutti, 2 * pagina, "a budget for two pages"},
    };
    std::vector<Progresso> progressi;
    std::vector<std::string> stati;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        const fixture::LimiteTesseract limite(caso.limite);
        const fixture::CartellaTemporanea altra;
        const auto id = registra_cercando_muster(altra, pdf);
        prova::Registro registro;
        stato->document_sink.install(registro.sink());
        fixture::Campionatore campionatore;
        ocr::posti_tesseract().azzera_massimo();
        ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen,
                                     real_analysis_services(), caso.in_volo, caso.budget)
                        .has_value());
        const auto visti = campionatore.ferma();
        EXPECT_LE(ocr::posti_tesseract().massimo_in_uso(), caso.limite);
        EXPECT_LE(visti.tesseract, caso.limite);
        // A budget for n pages: each reads with one process, so no more than n at once.
        if (caso.budget) {
            EXPECT_LE(ocr::posti_tesseract().massimo_in_uso(),
                      std::max<std::uint64_t>(*caso.budget / pagina, 1));
        }
        progressi.clear();
        for (std::uint32_t p = 0; p < 20; ++p)
            progressi.push_back({id, p % 5 == 1 ? state::FASE_OCR : state::FASE_LETTURA, p, 20});
        EXPECT_EQ(registro.ricevuti(), progressi);
        stati.push_back(stato_revisione_senza_id(*stato, id));
    }
    EXPECT_NE(stati[0].find("Bernasconi"), std::string::npos) << stati[0];
    for (std::size_t i = 1; i < stati.size(); ++i) EXPECT_EQ(stati[i], stati[0]) << casi[i].perche;
}

// Waits for a state another thread brings about, with a deadline no loaded machine reaches.
bool aspetta_finche(const std::function<bool()>& condizione) {
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condizione()) {
        if (std::chrono::steady_clock::now() > scadenza) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// An old run with all its eight pages in flight: its first page is held in its OCR, the seven
// others wait for Tesseract, whose slots the test holds. A newer run takes the session; once the
// old run's first page comes back, the old run stops, and its pages stop waiting: it ends
// without a Tesseract process ever started, and leaves no thread.
TEST_F(AnalyzeDocumentTest, ASupersededRunStopsItsPagesWaitingForTesseract) {
    const auto id = registra(con_pagine(std::vector<const char*>(8, "Herr Hans Muster")));
    const std::size_t thread_prima = thread_del_processo();
    const fixture::LimiteTesseract limite(2);

    struct Trattenuta {
        std::promise<void> dentro;
        std::latch via{1};
        std::atomic<bool> lasciata{false};
        std::vector<ocr::PostiTesseract::Posto> posti;
        void lascia_la_pagina() {
            if (!lasciata.exchange(true)) via.count_down();
        }
    } trattenuta;
    for (int i = 0; i < 2; ++i) trattenuta.posti.push_back(*ocr::posti_tesseract().prendi());
    AnalysisServices servizi = real_analysis_services();
    servizi.ocr =
        [&](const ocr::OcrInput& input,
            const ocr::OpzioniOcr& opzioni) -> std::expected<ocr::OcrResult, pdf::PdfEngineError> {
        if (input.pagina != 0) return ocr::ocr_page(input, opzioni);
        trattenuta.dentro.set_value();
        trattenuta.via.wait();
        return ocr::OcrResult{};
    };
    auto vecchia = std::async(std::launch::async, [&] {
        return analyze_document(*stato, id, ProgressSlot::document_screen, servizi, 8);
    });
    // The old run is let go however this test ends, before its future is waited for.
    struct AllaFine {
        Trattenuta& trattenuta;
        ~AllaFine() {
            trattenuta.lascia_la_pagina();
            trattenuta.posti.clear();
        }
    } alla_fine{trattenuta};

    ASSERT_EQ(trattenuta.dentro.get_future().wait_for(std::chrono::seconds(60)),
              std::future_status::ready);
    ASSERT_TRUE(aspetta_finche([] { return ocr::posti_tesseract().in_attesa() == 7; }));

    con_sessione(
        id, [](state::DocumentSession& s) { s.detection_state = StatoRilevazione::non_eseguita; });
    AnalysisServices muta = real_analysis_services();
    muta.ocr = [](const ocr::OcrInput&,
                  const ocr::OpzioniOcr&) -> std::expected<ocr::OcrResult, pdf::PdfEngineError> {
        return ocr::OcrResult{};
    };
    ASSERT_TRUE(analyze_document(*stato, id, ProgressSlot::document_screen, muta, 8).has_value());
    const auto nuove = con_sessione(id, [](auto& s) { return ids(s.entities); });

    trattenuta.lascia_la_pagina();
    ASSERT_EQ(vecchia.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(vecchia.get().has_value());
    EXPECT_EQ(ocr::posti_tesseract().in_attesa(), 0U);
    EXPECT_EQ(ocr::posti_tesseract().in_uso(), 2U) << "only the test's slots were ever taken";
    EXPECT_EQ(ocr::posti_tesseract().massimo_in_uso(), 2U);
    EXPECT_THAT(processi_figli(), IsEmpty());
    EXPECT_TRUE(aspetta_finche([&] { return thread_del_processo() == thread_prima; }))
        << thread_del_processo() << " threads, " << thread_prima << " before";
    con_sessione(id, [&](state::DocumentSession& s) {
        EXPECT_EQ(s.detection_state, StatoRilevazione::conclusa);
        EXPECT_EQ(s.run_counter, 2U);
        EXPECT_EQ(ids(s.entities), nuove);
    });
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
        s.search_terms = {state::CoveredTerm{"Muster", {}}};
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
