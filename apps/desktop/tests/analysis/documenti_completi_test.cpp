// Whole documents through analyze_document with the real PDFium, Tesseract and detectors: each
// document's findings (kind, rule code, text, page, doubt) are compared whole with a golden
// listing, so a change anywhere on the road shows as a readable difference. Each document runs
// with one page and with a page a core in flight, against the same listing.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analyze_document.hpp"
#include "analysis/finish_document_analysis.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "pdfium/document.hpp"
#include "sistema/nuclei.hpp"
#include "support/documenti_analisi.hpp"
#include "support/golden.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::analysis {
namespace {

using prova::Riga;

std::string pagine(std::string_view nome, const std::vector<std::uint32_t>& numeri) {
    return fmt::format("{} [{}]\n", nome, fmt::join(numeri, " "));
}

// The page lists the review shows, the words OCR read beyond the text layer, then one line per
// finding in the session's order.
std::string elenco(const state::DocumentSession& s) {
    std::string testo = pagine("pages_ocr", s.pages_ocr) +
                        pagine("pages_without_text", s.pages_without_text) +
                        pagine("pages_drawn_data", s.pages_drawn_data) +
                        pagine("pages_drawn_unread", s.pages_drawn_unread) +
                        fmt::format("filled_form_fields {}\n", s.filled_form_fields);
    for (const auto& [p, parole] : s.ocr_words) {
        for (const auto& parola : parole) testo += fmt::format("ocr p{} \"{}\"\n", p, parola.testo);
    }
    for (const auto& e : s.entities) {
        testo += fmt::format("p{} {} {}{} \"{}\"\n", e.page, testo::codice(e.kind), e.rule_code,
                             e.needs_confirmation ? " dubbio" : "", e.text);
    }
    return testo;
}

using prova::pagina_di_righe;
using prova::righe_di_testo;

std::string sentenza_de() {
    return fixture::pdf_semplice({
        pagina_di_righe(righe_di_testo(
            {"Bezirksgericht Zürich", "Urteil vom 12. März 2024", "Geschäfts-Nr. FE230045-L", "",
             "in Sachen", "", "Hans Muster, geboren am 03.04.1975,",
             "Bahnhofstrasse 12, 8001 Zürich,", "Kläger,", "", "gegen", "",
             "Beispiel Treuhand AG, Seestrasse 5, 8002 Zürich,", "Beklagte,"})),
        pagina_di_righe(
            righe_di_testo({"Der Kläger ist erreichbar unter Tel. 044 123 45 67",
                            "und per E-Mail an hans.muster@example.ch.",
                            "Zahlungen gehen auf das Konto IBAN CH93 0076 2011 6238 5295 7.",
                            "AHV-Nr. des Klägers: 756.1234.5678.97"})),
        pagina_di_righe(righe_di_testo(
            {"Zürich, 12. März 2024", "", "Der Gerichtsschreiber", "lic. iur. Peter Beispiel"})),
    });
}

std::string scansione_fr() {
    auto costruttore = prova::costruttore_documento();
    auto prima = prova::pagina_scansionata(
        costruttore,
        righe_di_testo({"Tribunal cantonal du canton de Vaud", "", "Monsieur Jean Dupont",
                        "Rue du Lac 14", "1003 Lausanne", "", "né le 14.02.1968"}));
    auto seconda = prova::pagina_scansionata(
        costruttore, righe_di_testo({"Paiement sur le compte IBAN CH56 0483 5012 3456 7800 9",
                                     "Téléphone 021 312 45 67"}));
    return fixture::pdf_semplice({prima, seconda}, "", std::move(costruttore));
}

std::string modulo_it() {
    auto costruttore = prova::costruttore_documento();
    const auto campi =
        prova::modulo(costruttore, {
                                       {"Cognome", "Rossi", 200, 686, 400, 702},
                                       {"Nome", "Mario", 200, 670, 400, 686},
                                       {"Indirizzo", "Via Nassa 5", 200, 654, 400, 670},
                                       {"Localita", "6900 Lugano", 200, 638, 400, 654},
                                   });
    auto prima = pagina_di_righe(righe_di_testo(
        {"Richiesta di rimborso", "", "Cognome:", "Nome:", "Indirizzo:", "Località:"}, 120));
    prima.voci_extra = campi.voci_pagina;
    return fixture::pdf_semplice(
        {prima, pagina_di_righe(
                    righe_di_testo({"Il rimborso va versato sul conto",
                                    "IBAN CH56 0483 5012 3456 7800 9 intestato a Mario Rossi."}))},
        campi.voce_catalogo, std::move(costruttore));
}

std::string decisione_fr() {
    return fixture::pdf_semplice({
        pagina_di_righe(righe_di_testo({"Service de la population", "Décision du 5 mai 2023",
                                        "Dossier 2023/417", "", "Madame Sophie Favre",
                                        "Avenue de la Gare 10", "1950 Sion"})),
        pagina_di_righe(
            righe_di_testo({"Madame Favre, née le 02.11.1984, est autorisée à séjourner.",
                            "Numéro AVS: 756.9217.0769.85", "Contact: sophie.favre@example.ch"})),
    });
}

std::string decreto_it() {
    return fixture::pdf_semplice({
        pagina_di_righe(righe_di_testo({"Pretura di Bellinzona", "Decreto del 3 giugno 2024",
                                        "Incarto n. 12.2024.55", "",
                                        "Il signor Luca Bernasconi, nato il 21.09.1980,",
                                        "domiciliato in Via Cantonale 22, 6500 Bellinzona,"})),
        pagina_di_righe(
            righe_di_testo({"Il veicolo targato TI 123456 appartiene al signor Bernasconi.",
                            "Tel. 091 825 33 44"})),
    });
}

// The stamp's surname is found again in its drawn part from the title's name in the text.
void ritrovato_nel_timbro(const state::DocumentSession& s) {
    const auto ritrovato = std::find_if(s.entities.begin(), s.entities.end(), [](const auto& e) {
        return e.page == 1 && e.text == "Bernasconi" && e.reason == MOTIVO_RITROVATO_DISEGNATO;
    });
    ASSERT_NE(ritrovato, s.entities.end());
    EXPECT_EQ(ritrovato->kind, testo::TipoEntita(testo::Tipo::nome_persona));
}

struct Documento {
    const char* nome;
    std::string (*pdf)();
    void (*verifica)(const state::DocumentSession&) = nullptr;  // beyond the listing
};

void PrintTo(const Documento& documento, std::ostream* os) {
    *os << documento.nome;
}

class DocumentiCompletiTest : public ::testing::TestWithParam<std::tuple<Documento, std::size_t>> {
};

TEST_P(DocumentiCompletiTest, FindingsAsTheGoldenListing) {
    const auto& [documento, in_volo] = GetParam();
    const auto stato = state::app_state_new();
    const fixture::CartellaTemporanea cartella;
    const auto id = velocarta::prova::registra_pdf(
        *stato, cartella, std::string(documento.nome) + ".pdf", documento.pdf());
    const auto esito = analyze_document(*stato, id, ProgressSlot::document_screen,
                                        real_analysis_services(), in_volo);
    ASSERT_TRUE(esito.has_value()) << messaggio(esito.error());
    state::SessionLock blocco(*stato);
    const state::DocumentSession* sessione = blocco.data().find(id);
    ASSERT_NE(sessione, nullptr);
    EXPECT_TRUE(velocarta::prova::uguale_al_golden_in(
        VELOCARTA_GOLDEN_ANALISI, std::string(documento.nome) + ".txt", elenco(*sessione)));
    if (documento.verifica != nullptr) documento.verifica(*sessione);
}

const Documento documenti[] = {
    {"sentenza_de", sentenza_de},
    {"timbro_de", prova::documento_con_timbro, ritrovato_nel_timbro},
    {"scansione_fr", scansione_fr},
    {"modulo_it", modulo_it},
    {"decisione_fr", decisione_fr},
    {"decreto_it", decreto_it},
};

// One page after the other, and a page a core (two at least, so the two runs differ). None of
// these documents has more than three pages: on three cores or more, four in flight is the same
// run as a page a core.
INSTANTIATE_TEST_SUITE_P(
    Documenti, DocumentiCompletiTest,
    ::testing::Combine(::testing::ValuesIn(documenti),
                       ::testing::Values(std::size_t{1},
                                         std::max<std::size_t>(sistema::nuclei_in_linea(), 2))),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).nome) +
               (std::get<1>(info.param) == 1 ? "_uno_in_volo" : "_tutti_in_volo");
    });

class TestoDocumentiTest : public ::testing::TestWithParam<Documento> {};

// The text of every page as the program reads it, from the page's character index, is the
// reading that asks PDFium each question, word for word.
TEST_P(TestoDocumentiTest, TheTwoTextReadingsAgree) {
    const fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "documento.pdf", GetParam().pdf());
    const auto documento = pdf::open_pdf_file(cartella / "documento.pdf");
    ASSERT_TRUE(documento.has_value());
    for (std::uint32_t p = 0; p < pdf::pdf_page_count(*documento); ++p) {
        using estrazione_parole::CharLookup;
        EXPECT_EQ(estrazione_parole::extract_page_text(*documento, p, CharLookup::page_index),
                  estrazione_parole::extract_page_text(*documento, p, CharLookup::pdfium_scan))
            << "page " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Documenti, TestoDocumentiTest, ::testing::ValuesIn(documenti),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace velocarta::analysis
