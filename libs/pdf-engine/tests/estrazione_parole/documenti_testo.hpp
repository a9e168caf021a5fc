#pragma once
// Documents the text-extraction tests feed to PDFium, each built with the fixture writer so the
// test shows what goes in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdfium/document.hpp"
#include "support/pdf_fixture.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::estrazione_parole::prova {

// Writes `pdf` into `cartella` and opens it with the real library (a gtest failure otherwise).
pdf::PdfDocument apri(const fixture::CartellaTemporanea& cartella, const std::string& pdf);

// A one-page document of `contenuto` (595 × 842 points).
std::string pagina_con(std::string contenuto, int rotate = 0);

// A one-page document (595 × 842) whose only font /F9 (Helvetica, WinAnsiEncoding) has a /ToUnicode
// map with the given bfchar entries ("<66> <6600> <69> <6900>"), used by `contenuto`.
std::string pagina_con_mappa(std::string_view voci_bfchar, std::string contenuto);

// One annotation of pagina_con_annotazioni: its dictionary entries without /Type, /Rect and /P,
// e.g. "/Subtype /FreeText /Contents (Nota)", and its rectangle in PDF points.
struct Annotazione {
    std::string voci;
    double x0, y0, x1, y1;
    // For a check box: the name of its on state, which gets an appearance beside /Off.
    std::string stato_acceso{};
};

// A one-page document with `contenuto` and the annotations in this order. Widgets are form
// fields (field and widget in one dictionary) listed in /AcroForm when `con_acroform` is true;
// each annotation gets an appearance stream with its rectangle outlined (a check box one for each
// of its two states, the on state crossed).
enum class ConAcroForm { si, no };
std::string pagina_con_annotazioni(std::string contenuto,
                                   const std::vector<Annotazione>& annotazioni,
                                   ConAcroForm con_acroform = ConAcroForm::si, int rotate = 0);

// The words of a page as the program reads them (from the page's character index), checked
// whole against the reading that asks PDFium each question (a gtest failure where they differ).
std::vector<testo::ParolaPagina> parole_confrontate(const pdf::PdfDocument& documento,
                                                    std::uint32_t pagina);

// The texts of the words, in order.
std::vector<std::string> testi(const std::vector<testo::ParolaPagina>& parole);

}  // namespace velocarta::estrazione_parole::prova
