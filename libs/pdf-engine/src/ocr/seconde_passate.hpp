#pragma once
// The two second passes of a page with their Tesseract calls at the same time where they do
// not depend on each other. The re-read of weak words works on the ink pass's result, but that
// result differs from the ink pass's fitted text only by the words its re-reads add: so the weak
// words' montages, as the fitted text gives them, are read beside the ink pass's own. When the
// ink pass's result gives other montages (it found new weak words), those are read afterwards.
// Either way the answer is exactly the one of the two passes run one after the other.
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string_view>

#include "ocr/letture_insieme.hpp"
#include "ocr/ocr_inchiostro.hpp"
#include "ocr/vista_grigia.hpp"

namespace velocarta::ocr {

// `insieme`: how many montages are read at once (1: one after the other); `scorta`: processes
// started ahead for the re-reads, taken while there are some; `arresto`: the caller's stop, after
// which the re-reads left are not read.
EsitoInchiostro seconde_passate(std::string_view tsv, const VistaGrigia& immagine,
                                std::uint32_t dpi, std::size_t insieme,
                                ScortaTesseract* scorta = nullptr, std::stop_token arresto = {});

}  // namespace velocarta::ocr
