/*
 * Turns a run's per-page findings and OCR results into the session's final entities, decisions and
 * redactions. The entry point first stores the run's page lists, then grows one findings vector
 * through the model's spans, the name passes, the corrected words and the search in drawn parts,
 * and only then consolidates, decides and redacts. Later steps read what earlier ones added, so
 * the order determines what can be found. Entities and map keys count pages from 0, while
 * pages_ocr and pages_without_text count from 1.
 */
#include "analysis/finish_document_analysis.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "analysis/accoda.hpp"
#include "analysis/analysis_page.hpp"
#include "merging/consolidation.hpp"
#include "merging/group_page_entities.hpp"
#include "merging/session_page_words.hpp"
#include "nomi/nomi_documento.hpp"
#include "nomi_modello/nomi_modello.hpp"
#include "passaggi/termini_utente.hpp"
#include "pdfium/document.hpp"
#include "testo/tipo_entita.hpp"
#include "testo/uuid.hpp"

namespace velocarta::analysis {

namespace {

using testo::Entita;
using testo::ParolaPagina;
using ElencoPagine = std::vector<std::vector<ParolaPagina>>;
using EsitiPagine = std::map<std::uint32_t, modello_nomi::EsitoNerPagina>;

// A value found somewhere in the document, to be searched again in drawn parts.
struct ValoreTrovato {
    std::string termine;
    std::string normalized_value;
    std::string rule_code;
    float confidence = 0;
    testo::TipoEntita kind;
    bool needs_confirmation = false;
};

// Duplicates are judged by kind and normalized term together, and the first finding wins: its
// normalized value, rule and confidence stand for the later ones. The same term under two kinds
// stays two values and is searched twice.
std::vector<ValoreTrovato> valori_trovati(const std::vector<Entita>& trovate) {
    std::vector<ValoreTrovato> valori;
    for (const auto& entita : trovate) {
        // A search term is the user's own, and a very short text would match everywhere.
        if (entita.kind.valore == testo::Tipo::cercato_da_te) continue;
        if (!passaggi::conta_caratteri(entita.text)) continue;
        std::string termine = passaggi::termine_normalizzato(entita.text);
        const bool gia = std::any_of(valori.begin(), valori.end(), [&](const ValoreTrovato& v) {
            return v.kind == entita.kind && v.termine == termine;
        });
        if (gia) continue;
        valori.push_back({std::move(termine), entita.normalized_value, entita.rule_code,
                          entita.confidence, entita.kind, entita.needs_confirmation});
    }
    return valori;
}

// Every value of the document found again in the OCR words of the text pages (the words read in
// drawn parts and the discordant ones), each occurrence a new finding of the value's kind.
std::vector<Entita> ritrovati_nel_disegno(const state::DocumentSession& sessione,
                                          const std::vector<ValoreTrovato>& valori) {
    std::vector<Entita> nuove;
    // Only pages with an OCR check are searched; a page read whole by OCR has words in ocr_words
    // but no check, so it is passed over.
    for (const auto& [pagina, controllo] : sessione.ocr_checks) {
        const auto parole = sessione.ocr_words.find(pagina);
        if (parole == sessione.ocr_words.end()) continue;
        for (const auto& valore : valori) {
            const auto copia = clone_page_words(parole->second);
            for (auto& trovato :
                 passaggi::match_user_terms(copia, valore.termine, testo::nuovo_uuid_v4())) {
                // Text and rectangles come from the occurrence; kind, normalized value, rule and
                // confidence come from the value searched, because the match itself only knows a
                // term.
                Entita entita = testo::nuova_entita(
                    valore.kind, trovato.page, std::move(trovato.rects), std::move(trovato.text),
                    valore.normalized_value, valore.rule_code,
                    std::string(MOTIVO_RITROVATO_DISEGNATO), valore.confidence, true);
                entita.needs_confirmation = valore.needs_confirmation;
                nuove.push_back(std::move(entita));
            }
        }
    }
    return nuove;
}

// The model's spans of the alternative word lists: pass j reads every page that has a j-th list
// in place of its text layer, with the model's result on that list.
std::vector<Entita> passaggi_alternativi(
    const std::vector<merging::PageWords>& pagine,
    std::map<std::uint32_t, std::vector<state::VarianteOcr>> varianti,
    const std::vector<Entita>& trovate, const std::vector<Entita>& modello,
    const std::set<std::uint32_t>& testo_incerto) {
    // The page with the most lists sets the number of passes. With two lists on page 2 and one on
    // page 5, pass 0 replaces the words of both pages and pass 1 replaces those of page 2 only.
    std::size_t passaggi = 0;
    for (const auto& [pagina, elenco] : varianti) passaggi = std::max(passaggi, elenco.size());
    // Each pass gets this same set of earlier findings; what pass 0 adds to the result is not fed
    // to pass 1.
    std::vector<Entita> precedenti = trovate;
    precedenti.insert(precedenti.end(), modello.begin(), modello.end());
    std::vector<Entita> nuove;
    for (std::size_t j = 0; j < passaggi; ++j) {
        ElencoPagine parole;
        EsitiPagine esiti;
        for (const auto& pagina : pagine) {
            const auto voce = varianti.find(pagina.page);
            if (voce != varianti.end() && j < voce->second.size()) {
                parole.push_back(clone_page_words(voce->second[j].first));
                esiti[pagina.page] = voce->second[j].second;
            } else {
                // A page without a j-th list keeps its ordinary words as context and gets no entry
                // in esiti, so its model result is not counted again in this pass.
                parole.push_back(pagina.words);
            }
        }
        accoda(nuove, nomi_modello::nomi_modello(parole, esiti, precedenti, testo_incerto).entita);
    }
    return nuove;
}

bool su_pagine(const Entita& entita, const std::set<std::uint32_t>& pagine) {
    return pagine.contains(entita.page);
}

// The document's name passes; on pages without a reliable text layer they do not build on the
// model's names.
void passaggi_nomi(std::vector<Entita>& trovate, const ElencoPagine& parole,
                   std::vector<Entita> modello, std::vector<Entita> varianti,
                   const std::set<std::uint32_t>& senza_testo) {
    std::optional<std::vector<Entita>> prima;
    // This run must come before the model's entities are appended: it shows what the name passes
    // find from the other findings alone. It is skipped when the model found nothing or no page
    // lacks text.
    if (!modello.empty() && !senza_testo.empty()) prima = nomi::nomi_documento(parole, trovate);
    accoda(trovate, std::move(modello));
    merging::group_page_entities(trovate, std::move(varianti));
    auto seconda = nomi::nomi_documento(parole, trovate);
    if (prima) {
        // On pages without text the second run's findings are swapped for the first run's; on the
        // other pages the second run stands. Both runs read the same words, so keeping both would
        // double the names they share.
        std::erase_if(seconda, [&](const Entita& e) { return su_pagine(e, senza_testo); });
        for (auto& entita : *prima) {
            if (su_pagine(entita, senza_testo)) seconda.push_back(std::move(entita));
        }
    }
    accoda(trovate, std::move(seconda));
}

// The name pass once more over the corrected words of the pages where OCR replaced text words.
void passaggio_parole_corrette(const state::DocumentSession& sessione, std::uint32_t pagine,
                               const merging::TextLayers& letti, std::vector<Entita>& trovate) {
    std::set<std::uint32_t> corrette;
    for (std::uint32_t p = 0; p < pagine; ++p) {
        const auto controllo = sessione.ocr_checks.find(p);
        if (controllo != sessione.ocr_checks.end() && controllo->second.corrected_words)
            corrette.insert(p);
    }
    if (corrette.empty()) return;
    // The pass gets the words of the whole document, not just the corrected pages, so that names
    // are still judged in the context of the other pages.
    ElencoPagine parole;
    for (std::uint32_t p = 0; p < pagine; ++p) {
        if (corrette.contains(p)) {
            parole.push_back(*sessione.ocr_checks.at(p).corrected_words);
        } else if (auto lette = merging::session_page_words(sessione, p, &letti)) {
            // A page whose words cannot be read is left out, as in the other passes.
            parole.push_back(std::move(*lette));
        }
    }
    auto nuove = nomi::nomi_documento(parole, trovate);
    // The uncorrected pages already went through the name passes with these words, so only
    // findings on corrected pages are new.
    std::erase_if(nuove, [&](const Entita& e) { return !su_pagine(e, corrette); });
    merging::group_page_entities(trovate, std::move(nuove));
}

// Expects consolidated entities, since each redaction stores its entity's id. A finding with three
// rectangles yields three redactions sharing that id; one whose box is disabled is rejected, gets
// none, and still stays in the list.
void decisioni_e_redazioni(state::DocumentSession& sessione, std::vector<Entita>& trovate) {
    for (auto& entita : trovate) {
        const std::string etichetta(testo::etichetta_casella(entita.kind));
        if (sessione.disabled_boxes.contains(etichetta)) {
            entita.decision = testo::Decisione::rifiutata;
            continue;
        }
        entita.decision = testo::Decisione::accettata;
        for (const auto& riquadro : entita.rects) {
            sessione.redactions.push_back({.id = {testo::nuovo_uuid_v4()},
                                           .rect = riquadro,
                                           .page = entita.page,
                                           .source = redazione::OrigineRedazione::entita,
                                           .entita = entita.id});
        }
    }
}

}  // namespace

void finish_document_analysis(state::DocumentSession& session, std::vector<Entita> findings,
                              std::uint64_t form_fields, std::uint32_t failed_pages,
                              std::vector<std::uint32_t> pages_without_text,
                              estrazione_parole::ExtraWords ocr_words,
                              std::vector<std::uint32_t> pages_ocr_incomplete,
                              const merging::TextLayers& text_layers) {
    session.filled_form_fields = form_fields;
    session.pages_not_analyzed = failed_pages;
    session.pages_without_text = std::move(pages_without_text);
    session.pages_ocr.clear();
    // Must read ocr_words before it is moved into the session below. A page with a check is a text
    // page with some OCR words and is not listed; index 0 without a check is listed as page 1.
    for (const auto& [pagina, parole] : ocr_words) {
        if (!session.ocr_checks.contains(pagina)) session.pages_ocr.push_back(pagina + 1);
    }
    session.pages_ocr_incomplete = std::move(pages_ocr_incomplete);
    session.ocr_words = std::move(ocr_words);
    // Redactions from an earlier run's entities go, because new ones are created at the end;
    // redactions of any other source survive a new analysis.
    std::erase_if(session.redactions, [](const state::Redaction& r) {
        return r.source == redazione::OrigineRedazione::entita;
    });

    const std::uint32_t pagine = pdf::pdf_page_count(session.pdf);
    const auto sequenza = merging::page_word_sequence(session, 0, pagine, &text_layers);
    ElencoPagine parole;
    // Copied rather than moved: the alternative passes need the sequence again, with its page
    // numbers.
    for (const auto& pagina : sequenza) parole.push_back(pagina.words);

    std::set<std::uint32_t> senza_testo;
    // Converts the list back to zero-based indexes; a 0 stays 0 instead of wrapping round to the
    // largest page number.
    for (const std::uint32_t p : session.pages_without_text) senza_testo.insert(p > 0 ? p - 1 : 0);
    senza_testo.insert(session.pages_failed_without_text.begin(),
                       session.pages_failed_without_text.end());
    session.pages_failed_without_text.clear();
    // Pages read whole by OCR have no reliable text layer either.
    std::set<std::uint32_t> testo_incerto = senza_testo;
    for (const auto& [pagina, letto] : session.ocr_words) {
        if (!session.ocr_checks.contains(pagina)) testo_incerto.insert(pagina);
    }

    auto esito_modello =
        nomi_modello::nomi_modello(parole, session.ner_pages, findings, testo_incerto);
    // The entities are taken out before the result becomes the session's record, so the record
    // keeps the rest of the pass without a second copy of them.
    std::vector<Entita> modello = std::move(esito_modello.entita);
    esito_modello.entita.clear();
    session.name_pass_record = std::move(esito_modello);
    session.ner_pages.clear();
    // The exchange leaves ocr_variants empty in the session, as ner_pages is above: both are input
    // for this one run. The findings passed here do not hold the model's entities yet, so those go
    // in separately.
    std::vector<Entita> varianti = passaggi_alternativi(
        sequenza, std::exchange(session.ocr_variants, {}), findings, modello, testo_incerto);

    // Gets the narrower set: pages read whole by OCR but not listed as lacking text keep the names
    // built on the model's.
    passaggi_nomi(findings, parole, std::move(modello), std::move(varianti), senza_testo);
    passaggio_parole_corrette(session, pagine, text_layers, findings);
    // The values are collected before the findings grow, so names from all the passes above are
    // searched, while the occurrences found here are not searched in turn.
    merging::group_page_entities(findings,
                                 ritrovati_nel_disegno(session, valori_trovati(findings)));
    merging::consolidate_entities(session, findings, &text_layers);
    decisioni_e_redazioni(session, findings);
    session.entities = std::move(findings);
    // Set last, once entities and redactions are in place: an exception in any step above leaves
    // the run unconcluded, for abandon_analysis to mark as failed.
    session.detection_state = state::StatoRilevazione::conclusa;
}

}  // namespace velocarta::analysis
