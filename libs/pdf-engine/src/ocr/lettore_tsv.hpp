#pragma once
// Tesseract's TSV text of one page into page words in page points: the rows are read, glued
// words split, e-mail addresses that OCR cut at the at sign joined, house numbers read as Ab
// after a street name mended, boxes fitted, and close words of a line grouped into one word
// whose piece boxes are the single words' boxes.
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "ocr/errore_ocr.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::ocr {

std::expected<std::vector<testo::ParolaPagina>, ErroreOcr> parse_tsv_words(std::string_view tsv,
                                                                           std::uint32_t pagina,
                                                                           double scala_x,
                                                                           double scala_y);

// The part of an e-mail address after the at sign: no "@", at least one ".", a letter or digit
// at both ends.
bool looks_like_domain(std::string_view testo);

}  // namespace velocarta::ocr
