#pragma once
// The ink that no read word covers, gathered into regions: dark pixels outside the words'
// cover margins are counted per 4 x 4 cell, the cells dilated along the line so that the
// letters of a word join, and the 8-connected groups of cells become regions.
#include <cstdint>
#include <span>
#include <vector>

#include "ocr/adattamento_riquadri.hpp"
#include "ocr/montaggio.hpp"
#include "ocr/vista_grigia.hpp"

namespace velocarta::ocr {

inline constexpr std::uint8_t livello_scuro = 214;  // grey value 214 or less is uncovered ink

// Regions in the order their components were found (rows from the top, then columns), already
// filtered: enough ink for the resolution, not a solid block, not a page-sized area.
std::vector<RegioneInchiostro> regioni_scoperte(const VistaGrigia& immagine,
                                                std::span<const Riquadro> parole,
                                                std::uint32_t dpi);

}  // namespace velocarta::ocr
