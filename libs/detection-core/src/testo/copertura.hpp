#pragma once
// How much of a token's box is already covered by earlier findings, so the same spot is not
// reported twice.
#include <span>
#include <utility>
#include <vector>

#include "testo/entita.hpp"
#include "testo/intervalli_token.hpp"

namespace velocarta::testo {

// The covered fraction (0..1) of the box along its reading axis (x, or y for vertical text).
// A rectangle counts where it overlaps the box across the axis by at least half the smaller of
// the two across-sizes; overlapping rectangles are counted once. A box of no length is covered.
double quota_coperta(const RiquadroToken& riquadro, std::span<const DocumentRect> rettangoli);

// True when every box is at least 90 % covered by the rectangles of the entities of `tipo` on
// `pagina` in lists `a` and `b` (only the kind's code is compared, never a search id).
bool raccogli_intervalli(std::span<const RiquadroToken> riquadri, Tipo tipo, std::uint32_t pagina,
                         std::span<const Entita> a, std::span<const Entita> b);

// Stable ascending sort by the first value in the total order of doubles (-0 before +0, NaN at
// the ends by its sign).
void ordina_coppie(std::vector<std::pair<double, double>>& coppie);

}  // namespace velocarta::testo
