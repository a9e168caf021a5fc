#include "analysis/analyze_document.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

#include <fmt/format.h>

#include "analysis/accoda.hpp"
#include "analysis/analysis_page.hpp"
#include "analysis/finish_document_analysis.hpp"
#include "analysis/memoria_in_volo.hpp"
#include "analysis/page_findings.hpp"
#include "estrazione_parole/extra_words.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "ocr/letture_insieme.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "sistema/lavori_in_ordine.hpp"
#include "state/progresso.hpp"
#include "testo/unicode.hpp"

namespace velocarta::analysis {

namespace {

using modello_nomi::EsitoNerPagina;
using modello_nomi::StatoPagina;
using state::DocumentSession;
using testo::ParolaPagina;

constexpr double LATO_IN_PUNTI_PER_DPI = 259200;  // 3,600 pixels a longer side, times 72
constexpr std::uint32_t DPI_MINIMO = 72;
constexpr std::uint32_t DPI_MASSIMO = 300;
constexpr std::uint32_t DPI_QR = 150;

// Everything one run gathers over its pages, handed to the session at the end.
struct Accumulatori {
    std::vector<testo::Entita> findings;
    std::uint64_t form_fields = 0;
    std::uint32_t failed_pages = 0;
    std::vector<std::uint32_t> pages_without_text;  // from 1
    estrazione_parole::ExtraWords ocr_words;
    std::vector<std::uint32_t> pages_ocr_incomplete;  // from 1
    std::map<std::uint32_t, EsitoNerPagina> ner_pages;
    std::map<std::uint32_t, std::vector<state::VarianteOcr>> ocr_variants;
    std::map<std::uint32_t, state::OcrPageCheck> ocr_checks;
    std::vector<std::uint32_t> pages_failed_without_text;  // from 0
    StatoPagina ner_state = StatoPagina::letto;
    std::optional<pdf::PdfEngineError> first_error;
    // Each page's text layer as the loop read it, for the document-wide end.
    merging::TextLayers text_layers;
    TermSearches term_searches;
};

std::unexpected<ErroreAnalisi> sconosciuto() {
    return std::unexpected(ErroreAnalisi{CodiceErroreAnalisi::DocumentoSconosciuto, {}});
}

// Marks the run failed on every way out of analyze_document once it has started, an exception
// included; a newer run's state is left alone.
class GuardiaAnalisi {
  public:
    GuardiaAnalisi(state::AppState& stato, const testo::Uuid& id, std::uint64_t run)
        : stato_(stato), id_(id), run_(run) {}
    GuardiaAnalisi(const GuardiaAnalisi&) = delete;
    GuardiaAnalisi& operator=(const GuardiaAnalisi&) = delete;
    ~GuardiaAnalisi() { abandon_analysis(stato_, id_, run_); }

  private:
    state::AppState& stato_;
    testo::Uuid id_;
    std::uint64_t run_;
};

bool entro_i_pixel(const pdf::RasterSize& lati) {
    return std::uint64_t{lati.width} * lati.height <= MAX_ANALYSIS_PIXELS;
}

// The page rendered for the OCR, with its annotations, and the grey image Tesseract reads.
struct ResaPerOcr {
    pdf::PageRaster raster;
    ocr::OcrInput input;
};

std::expected<ResaPerOcr, pdf::PdfEngineError> rendi_per_ocr(const DocumentSession& sessione,
                                                             std::uint32_t pagina) {
    const auto geometria = pdf::page_geometry(sessione.pdf, pagina);
    if (!geometria) return std::unexpected(geometria.error());
    const double larghezza = pdf::displayed_width(*geometria);
    const double altezza = pdf::displayed_height(*geometria);
    const std::uint32_t dpi = render_resolution(larghezza, altezza);
    if (dpi < pdf::MIN_DPI || dpi > pdf::MAX_DPI) {
        return std::unexpected(
            pdf::text_error(pdf::PdfEngineErrorKind::RenderFailed, pdf::invalid_dpi_message(dpi)));
    }
    const auto lati = pdf::raster_size(*geometria, dpi);
    if (!entro_i_pixel(lati)) {
        return std::unexpected(pdf::text_error(pdf::PdfEngineErrorKind::RenderFailed,
                                               page_too_large_message(lati, dpi)));
    }
    auto raster = pdf::render_pdf_page(sessione.pdf, pagina, dpi, pdf::RENDER_ANNOTATIONS);
    if (!raster) return std::unexpected(raster.error());
    auto input = ocr::pgm_from_rgb(*raster, pagina, dpi, larghezza, altezza);
    if (!input) return std::unexpected(input.error());
    return ResaPerOcr{std::move(*raster), std::move(*input)};
}

// The pixels of the page's renderings for the analysis, as rendi_per_ocr and immagini_qr make
// them; a page they would not render counts none.
PixelPagina pixel_pagina(const DocumentSession& sessione, std::uint32_t pagina) {
    const auto geometria = pdf::page_geometry(sessione.pdf, pagina);
    if (!geometria) return {};
    const std::uint32_t dpi =
        render_resolution(pdf::displayed_width(*geometria), pdf::displayed_height(*geometria));
    const auto pixel = [&](std::uint32_t risoluzione) -> std::uint64_t {
        const auto lati = pdf::raster_size(*geometria, risoluzione);
        return entro_i_pixel(lati) ? std::uint64_t{lati.width} * lati.height : 0;
    };
    const std::uint32_t basso = std::min(dpi, DPI_QR);
    return {.ocr = pixel(dpi), .qr_basso = basso != dpi ? pixel(basso) : 0};
}

// The grey images the QR reader looks at: at most 150 dpi, and once more at the OCR resolution
// when that differs. A rendering that fails only leaves its image out. On a page without
// annotations the OCR's rendering is the picture the reader wants at that resolution, so the
// page is not drawn again for it.
void immagini_qr(const DocumentSession& sessione, AnalysisPage& pagina,
                 const pdf::PageRaster* resa_ocr) {
    const auto geometria = pdf::page_geometry(sessione.pdf, pagina.index);
    if (!geometria) return;
    pagina.displayed_width = pdf::displayed_width(*geometria);
    pagina.displayed_height = pdf::displayed_height(*geometria);
    const std::uint32_t dpi = render_resolution(pagina.displayed_width, pagina.displayed_height);
    if (resa_ocr != nullptr) {
        const auto annotazioni = pdf::page_has_annotations(sessione.pdf, pagina.index);
        if (!annotazioni || *annotazioni) resa_ocr = nullptr;
    }
    const auto aggiungi = [&](std::uint32_t risoluzione) {
        if (!entro_i_pixel(pdf::raster_size(*geometria, risoluzione))) return;
        if (risoluzione == dpi && resa_ocr != nullptr) {
            pagina.qr_images.push_back(
                testo::rgb_in_grigio(resa_ocr->width, resa_ocr->height, resa_ocr->pixels));
            return;
        }
        const auto raster =
            pdf::render_pdf_page(sessione.pdf, pagina.index, risoluzione, pdf::RENDER_PLAIN);
        if (raster) {
            pagina.qr_images.push_back(
                testo::rgb_in_grigio(raster->width, raster->height, raster->pixels));
        }
    };
    const std::uint32_t basso = std::min(dpi, DPI_QR);
    const std::uint32_t alto = std::min(dpi, DPI_MASSIMO);
    aggiungi(basso);
    if (alto != basso) aggiungi(alto);
}

// The model results of one page: the main list and each alternative list.
struct ModelloPagina {
    std::optional<EsitoNerPagina> principale;  // absent when the model was not run
    std::vector<state::VarianteOcr> varianti;
    StatoPagina stato = StatoPagina::letto;
};

// One page on its way through the loop: what its locked step read and what the unlocked step
// made of it.
struct PaginaInVolo {
    AnalysisPage pagina;
    bool pagina_ocr = false;   // read whole by OCR
    bool testo_letto = false;  // its text layer could be read
    // The page failed: its text could not be read or, read whole by OCR, its rendering or its
    // OCR failed.
    std::optional<pdf::PdfEngineError> errore;
    std::optional<ocr::OcrResult> lettura;  // the whole-page reading, its words moved on
    std::vector<ParolaPagina> parole_ocr;
    ModelloPagina modello;
};

// The locked step of one page: its text words, whether it is read whole by OCR, its rendering
// for the OCR and its QR images. False when the session has gone; `errore` is set for a page
// that failed.
bool leggi_pagina(state::AppState& stato, const testo::Uuid& id, PaginaInVolo& in_volo) {
    AnalysisPage& pagina = in_volo.pagina;
    state::wait_for_foreground(stato);
    state::SessionLock blocco(stato);
    const DocumentSession* sessione = blocco.data().find(id);
    if (sessione == nullptr) return false;
    auto parole = estrazione_parole::extract_page_text(sessione->pdf, pagina.index);
    if (!parole) {
        in_volo.errore = std::move(parole.error());
        return true;
    }
    in_volo.testo_letto = true;
    pagina.text_words = std::move(*parole);
    in_volo.pagina_ocr = page_needs_ocr(pagina.text_words);
    auto resa = rendi_per_ocr(*sessione, pagina.index);
    if (resa) {
        (in_volo.pagina_ocr ? pagina.whole_page_input : pagina.comparison_input) =
            std::move(resa->input);
    } else if (in_volo.pagina_ocr) {
        // A text page only loses its comparison; a page to read whole has nothing left.
        in_volo.errore = std::move(resa.error());
        return true;
    }
    immagini_qr(*sessione, pagina, resa ? &resa->raster : nullptr);
    return true;
}

bool pagina_senza_testo(const std::vector<ParolaPagina>& parole) {
    return std::all_of(parole.begin(), parole.end(), [](const ParolaPagina& parola) {
        for (std::size_t pos = 0; pos < parola.testo.size();) {
            if (!testo::e_spazio_bianco(testo::prossimo_carattere(parola.testo, pos))) return false;
        }
        return true;
    });
}

ModelloPagina modello_pagina(const AnalysisPage& pagina, const std::vector<ParolaPagina>* ocr,
                             modello_nomi::StatoNer& ner, const AnalysisServices& servizi) {
    ModelloPagina esito;
    if (ocr == nullptr) {
        esito.principale = servizi.model(ner, clone_page_words(pagina.text_words));
    } else if (!ocr->empty()) {
        auto parole = clone_page_words(pagina.text_words);
        parole.insert(parole.end(), ocr->begin(), ocr->end());
        esito.principale = servizi.model(ner, parole);
    }
    for (auto& variante : page_word_variants(pagina)) {
        auto risultato = servizi.model(ner, variante);
        esito.varianti.emplace_back(std::move(variante), std::move(risultato));
    }
    if (esito.principale && esito.principale->stato != StatoPagina::letto) {
        esito.stato = esito.principale->stato;
    } else {
        for (const auto& [parole, risultato] : esito.varianti) {
            if (risultato.stato != StatoPagina::letto) {
                esito.stato = risultato.stato;
                break;
            }
        }
    }
    return esito;
}

// The unlocked step of one page: its QR codes, its OCR and the name model. It reads nothing but
// the page's own record, so several pages can be here at once on the workers; each image is
// released once read. Once the run has stopped (`fermata`), what is left of the page is skipped
// and its OCR stops waiting for Tesseract: its result is dropped anyway.
PaginaInVolo elabora_pagina(PaginaInVolo in_volo, const AnalysisServices& servizi,
                            modello_nomi::StatoNer& ner, const ocr::OpzioniOcr& opzioni) {
    const std::stop_token& fermata = opzioni.arresto;
    AnalysisPage& pagina = in_volo.pagina;
    pagina.qr_findings = servizi.qr(std::move(pagina.qr_images), pagina.index,
                                    pagina.displayed_width, pagina.displayed_height);
    pagina.qr_images.clear();
    if (fermata.stop_requested()) return in_volo;
    ocr_page_for_analysis(pagina, servizi, opzioni);
    pagina.comparison_input.reset();
    if (in_volo.pagina_ocr) {
        auto letta = servizi.ocr(*pagina.whole_page_input, opzioni);
        pagina.whole_page_input.reset();
        if (!letta) {
            in_volo.errore = std::move(letta.error());
            return in_volo;
        }
        in_volo.lettura = std::move(*letta);
    }
    if (fermata.stop_requested()) return in_volo;
    // The OCR words of the page: the whole reading of an OCR page, the drawn and discordant
    // words of a text page.
    in_volo.parole_ocr = in_volo.lettura ? std::move(in_volo.lettura->parole)
                                         : text_page_ocr_words(*pagina.text_page_ocr);
    in_volo.modello =
        modello_pagina(pagina, in_volo.pagina_ocr ? &in_volo.parole_ocr : nullptr, ner, servizi);
    return in_volo;
}

// What the page will hold in flight, reckoned before it is read; none when the session has gone.
std::optional<std::uint64_t> stima_pagina(state::AppState& stato, const testo::Uuid& id,
                                          std::uint32_t indice, std::size_t letture) {
    state::wait_for_foreground(stato);
    state::SessionLock blocco(stato);
    const DocumentSession* sessione = blocco.data().find(id);
    if (sessione == nullptr) return std::nullopt;
    return costo_pagina_in_volo(pixel_pagina(*sessione, indice), letture);
}

// Tesseract processes a page reads with at once: one page after the other keeps the OCR's own
// choice; several pages share the cores among them, up to the OCR's most for a page.
std::size_t letture_per_pagina(std::size_t nuclei, std::size_t in_volo) {
    if (in_volo <= 1) return ocr::letture_insieme_predefinite();
    return std::clamp<std::size_t>(nuclei / in_volo, 1, ocr::letture_massime_per_pagina);
}

// Counts a failed page and notes whether its text, read in the page's locked step, is too short
// for a text page. False when the session has gone.
bool pagina_fallita(state::AppState& stato, const testo::Uuid& id, std::uint32_t indice,
                    PaginaInVolo& fallita, Accumulatori& acc) {
    ++acc.failed_pages;
    if (fallita.testo_letto) {
        if (page_needs_ocr(fallita.pagina.text_words))
            acc.pages_failed_without_text.push_back(indice);
        acc.text_layers[indice] = std::move(fallita.pagina.text_words);
    } else {
        acc.text_layers[indice] = std::unexpected(*fallita.errore);
    }
    if (!acc.first_error) acc.first_error = std::move(*fallita.errore);
    state::wait_for_foreground(stato);
    state::SessionLock blocco(stato);
    return blocco.data().find(id) != nullptr;
}

// Stops the run's page work on every way out of the loop, before the workers are waited for: a
// page waiting for a Tesseract slot stops waiting, a Tesseract reading is killed.
class FermaLavori {
  public:
    explicit FermaLavori(std::stop_source& fermata) : fermata_(fermata) {}
    FermaLavori(const FermaLavori&) = delete;
    FermaLavori& operator=(const FermaLavori&) = delete;
    ~FermaLavori() { fermata_.request_stop(); }

  private:
    std::stop_source& fermata_;
};

}  // namespace

std::string messaggio(const ErroreAnalisi& errore) {
    switch (errore.codice) {
        case CodiceErroreAnalisi::DocumentoSconosciuto:
            return "documento non aperto";
        case CodiceErroreAnalisi::RilevazioneInCorso:
            return "rilevazione in corso: aspetta che finisca";
        case CodiceErroreAnalisi::Motore:
            return pdf::messaggio(errore.motore);
    }
    return {};
}

bool page_needs_ocr(const std::vector<ParolaPagina>& words) {
    std::size_t conteggio = 0;
    for (const auto& parola : words) {
        for (std::size_t pos = 0; pos < parola.testo.size();) {
            if (testo::e_alfanumerico(testo::prossimo_carattere(parola.testo, pos)) &&
                ++conteggio >= SOGLIA_OCR)
                return false;
        }
    }
    return true;
}

std::string page_too_large_message(const pdf::RasterSize& size, std::uint32_t dpi) {
    return fmt::format(
        "pagina troppo grande da leggere: {} x {} pixel a {} dpi (al massimo {} "
        "milioni di pixel)",
        size.width, size.height, dpi, MAX_ANALYSIS_PIXELS / 1'000'000);
}

std::uint32_t render_resolution(double width, double height) {
    const double lato = std::max(width, height);
    if (!(lato > 0)) return DPI_MASSIMO;
    const double dpi =
        std::clamp(LATO_IN_PUNTI_PER_DPI / lato, double{DPI_MINIMO}, double{DPI_MASSIMO});
    return static_cast<std::uint32_t>(dpi);
}

void abandon_analysis(state::AppState& stato, const testo::Uuid& id, std::uint64_t run) {
    state::ForegroundRequest richiesta(stato);
    DocumentSession* sessione = richiesta.data().find(id);
    if (sessione != nullptr && sessione->run_counter == run &&
        sessione->detection_state == state::StatoRilevazione::in_corso) {
        sessione->detection_state = state::StatoRilevazione::fallita;
    }
}

std::expected<void, ErroreAnalisi> analyze_document(state::AppState& stato, const testo::Uuid& id,
                                                    ProgressSlot slot_scelto,
                                                    const AnalysisServices& services,
                                                    std::size_t pages_in_flight,
                                                    std::optional<std::uint64_t> memory_budget) {
    std::uint64_t run = 0;
    {
        state::ForegroundRequest richiesta(stato);
        DocumentSession* sessione = richiesta.data().find(id);
        if (sessione == nullptr) return sconosciuto();
        if (sessione->detection_state == state::StatoRilevazione::in_corso)
            return std::unexpected(ErroreAnalisi{CodiceErroreAnalisi::RilevazioneInCorso, {}});
        sessione->detection_state = state::StatoRilevazione::in_corso;
        run = ++sessione->run_counter;
    }
    const GuardiaAnalisi guardia(stato, id, run);

    std::uint32_t pagine = 0;
    std::shared_ptr<modello_nomi::StatoNer> ner;
    {
        state::ForegroundRequest richiesta(stato);
        const DocumentSession* sessione = richiesta.data().find(id);
        if (sessione == nullptr) return sconosciuto();
        pagine = pdf::pdf_page_count(sessione->pdf);
        ner = sessione->ner;
    }
    if (!ner) ner = std::make_shared<modello_nomi::StatoNer>();
    const state::SinkSlot& slot =
        slot_scelto == ProgressSlot::batch ? stato.batch_sink : stato.document_sink;

    Accumulatori acc;
    // The pages ahead of the one being stored are read in order and handed to the workers; the
    // workers' results come back in page order, so everything below happens as in a plain loop.
    // No more workers than pages, nor than the budget can ever have in flight.
    const std::uint64_t budget =
        memory_budget ? *memory_budget : budget_memoria(memoria_disponibile());
    const std::size_t in_volo =
        std::min<std::size_t>(pages_in_flight, std::max<std::uint32_t>(pagine, 1));
    const std::size_t letture = letture_per_pagina(pages_in_flight, in_volo);
    std::stop_source fermata;
    sistema::LavoriInOrdine<PaginaInVolo> lavori(std::min(in_volo, pagine_al_piu(budget, letture)));
    const FermaLavori ferma(fermata);  // before `lavori` goes
    const ocr::OpzioniOcr opzioni_ocr{.letture_insieme = letture, .arresto = fermata.get_token()};
    std::optional<std::uint64_t> costo;  // of the next page to read
    const auto ammette = [&](const sistema::Carico& in_volo) {
        return ammetti_pagina(in_volo, *costo, budget);
    };
    std::uint32_t lette = 0;
    for (std::uint32_t i = 0; i < pagine; ++i) {
        while (!lavori.primo_pronto()) {
            const bool altre = lette < pagine;
            if (altre && !costo) {
                costo = stima_pagina(stato, id, lette, opzioni_ocr.letture_insieme);
                if (!costo) return sconosciuto();
            }
            if (!altre || !lavori.posto_libero(ammette)) {
                lavori.aspetta(altre, ammette);
                continue;
            }
            PaginaInVolo in_volo;
            in_volo.pagina.index = lette;
            if (!leggi_pagina(stato, id, in_volo)) return sconosciuto();
            const bool fase_ocr = in_volo.pagina_ocr && in_volo.pagina.whole_page_input.has_value();
            state::report_progress(
                slot, {id, fase_ocr ? state::FASE_OCR : state::FASE_LETTURA, lette, pagine});
            ++lette;
            if (in_volo.errore) {
                // Its images are gone: it holds nothing worth counting.
                lavori.aggiungi(
                    [fallita = std::move(in_volo)]() mutable { return std::move(fallita); });
            } else {
                lavori.aggiungi(
                    [in_volo = std::move(in_volo), &services, ner,
                     opzioni = opzioni_ocr]() mutable {
                        return elabora_pagina(std::move(in_volo), services, *ner, opzioni);
                    },
                    *costo);
            }
            costo.reset();
        }
        PaginaInVolo fatta = lavori.prendi();
        if (fatta.errore) {
            if (!pagina_fallita(stato, id, i, fatta, acc)) return sconosciuto();
            continue;
        }
        AnalysisPage& pagina = fatta.pagina;
        const bool pagina_ocr = fatta.pagina_ocr;
        std::vector<ParolaPagina>& parole_ocr = fatta.parole_ocr;
        ModelloPagina& modello = fatta.modello;
        const std::optional<ocr::OcrResult>& lettura = fatta.lettura;

        std::vector<testo::Entita> trovate;
        bool senza_testo = false;
        std::optional<state::OcrPageCheck> controllo;
        {
            state::wait_for_foreground(stato);
            state::SessionLock blocco(stato);
            const DocumentSession* sessione = blocco.data().find(id);
            if (sessione == nullptr) return sconosciuto();
            // A newer run owns the session: this one's results go.
            if (sessione->run_counter != run) return {};

            std::vector<ParolaPagina> rilevazione = pagina.text_words;
            if (pagina_ocr) {
                rilevazione.insert(rilevazione.end(), parole_ocr.begin(), parole_ocr.end());
            } else {
                controllo = build_ocr_page_check(*pagina.text_page_ocr, pagina.text_words);
            }
            std::vector<std::vector<ParolaPagina>> varianti;
            varianti.reserve(modello.varianti.size());
            for (const auto& [parole, risultato] : modello.varianti) varianti.push_back(parole);
            trovate = page_findings(rilevazione, std::move(*pagina.qr_findings),
                                    sessione->search_terms, varianti, acc.term_searches);
            senza_testo = pagina_senza_testo(rilevazione);
            acc.form_fields += static_cast<std::uint64_t>(
                std::count_if(rilevazione.begin(), rilevazione.end(),
                              [](const ParolaPagina& p) { return p.nome_campo.has_value(); }));
        }

        accoda(acc.findings, std::move(trovate));
        if (senza_testo) acc.pages_without_text.push_back(i + 1);
        if (modello.principale) acc.ner_pages[i] = std::move(*modello.principale);
        if (!modello.varianti.empty()) acc.ocr_variants[i] = std::move(modello.varianti);
        if (controllo) acc.ocr_checks[i] = std::move(*controllo);
        if (lettura && !parole_ocr.empty() &&
            ocr::ha_inchiostro_non_letto(lettura->inchiostro_non_letto))
            acc.pages_ocr_incomplete.push_back(i + 1);
        if (!parole_ocr.empty()) acc.ocr_words[i] = std::move(parole_ocr);
        if (acc.ner_state == StatoPagina::letto && modello.stato != StatoPagina::letto)
            acc.ner_state = modello.stato;
        acc.text_layers[i] = std::move(pagina.text_words);
    }

    if (pagine > 0 && acc.failed_pages == pagine) {
        return std::unexpected(
            ErroreAnalisi{CodiceErroreAnalisi::Motore, std::move(*acc.first_error)});
    }

    state::ForegroundRequest richiesta(stato);
    DocumentSession* sessione = richiesta.data().find(id);
    if (sessione == nullptr) return sconosciuto();
    // Checked once more here: a run superseded after its last page must not overwrite the newer
    // run's results either.
    if (sessione->run_counter != run) return {};
    sessione->ner_pages = std::move(acc.ner_pages);
    sessione->ocr_variants = std::move(acc.ocr_variants);
    sessione->ocr_checks = std::move(acc.ocr_checks);
    sessione->pages_failed_without_text = std::move(acc.pages_failed_without_text);
    sessione->ner_state = acc.ner_state;
    // No term was added while the run went on (a cover everywhere waits for the analysis), so
    // the lists line up with the terms.
    for (std::size_t i = 0; i < acc.term_searches.size() && i < sessione->search_terms.size();
         ++i) {
        auto& ids = sessione->search_terms[i].search_ids;
        ids.insert(ids.end(), acc.term_searches[i].begin(), acc.term_searches[i].end());
    }
    finish_document_analysis(*sessione, std::move(acc.findings), acc.form_fields, acc.failed_pages,
                             std::move(acc.pages_without_text), std::move(acc.ocr_words),
                             std::move(acc.pages_ocr_incomplete), acc.text_layers);
    return {};
}

}  // namespace velocarta::analysis
