#pragma once
// Test pages for the OCR: grey images drawn by hand, text pages written as PDFs and rendered
// by poppler's pdftoppm (an engine independent of ours), scripts that stand in for a broken
// Tesseract, and a scoped environment variable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ocr/vista_grigia.hpp"
#include "support/variabile_ambiente.hpp"

namespace velocarta::ocr::prova {

struct ImmagineDisegnata {
    std::vector<std::uint8_t> pixel;
    std::uint64_t larghezza = 0;
    std::uint64_t altezza = 0;

    ImmagineDisegnata(std::uint64_t w, std::uint64_t h, std::uint8_t fondo = 255)
        : pixel(w * h, fondo), larghezza(w), altezza(h) {}
    void rettangolo(std::uint64_t x, std::uint64_t y, std::uint64_t w, std::uint64_t h,
                    std::uint8_t grigio);
    VistaGrigia vista() const { return {pixel, larghezza, altezza}; }
    std::vector<std::uint8_t> pgm() const;
};

struct RasterRgb {
    std::vector<std::uint8_t> pixel;  // RGB8, rows without gaps
    std::uint32_t larghezza = 0;
    std::uint32_t altezza = 0;
};

// A one-page A4 PDF whose content stream is given; texts in it are Latin-1 (use latin1()).
std::string pdf_pagina(std::string_view contenuto, double larghezza = 595, double altezza = 842);
// "BT /F1 {size} Tf {g} g {x} {y} Td (text) Tj ET" with a UTF-8 text written in Latin-1.
std::string riga_testo(double x, double y, std::string_view testo_utf8, double dimensione = 12,
                       double grigio = 0);

// Rendered by pdftoppm at the resolution given.
RasterRgb rendi_con_pdftoppm(const std::string& pdf, std::uint32_t dpi);

// Runs a program from an argument vector and answers its exit code.
int esegui(const std::vector<std::string>& argomenti);

void scrivi_script(const std::filesystem::path& percorso, std::string_view corpo);

using fixture::VariabileAmbiente;

}  // namespace velocarta::ocr::prova
