#pragma once
// Entities of one kind that sit inside one another on a page with drawn parts: a short name
// inside a longer one, a street line inside its address block, the OCR copy of a datum over the
// text-layer copy. Trimming cuts a box down to what lies outside a higher-ranked entity's box
// (and cuts smaller entities out of a block of several boxes); absorption removes an entity that
// lies mostly inside a higher-ranked one with a similar text and gives its remaining boxes to the
// top of its chain. Entities of other pages pass through unchanged.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "testo/entita.hpp"

namespace velocarta::merging {

// The drawn boxes of every page whose OCR check found some, by page index from 0.
using DrawnBoxes = std::map<std::uint32_t, std::vector<testo::DocumentRect>>;

// The order of a list's positions, fixed once from the list as it enters the trimming: the larger
// summed area first (IEEE total order, so -0.0 after +0.0), then the smaller text and the smaller
// normalised value in byte order, then the smaller position.
class Ranking {
  public:
    explicit Ranking(const std::vector<testo::Entita>& list);
    bool rank_before(std::size_t a, std::size_t b) const;

  private:
    const std::vector<testo::Entita>& list_;
    std::vector<std::int64_t> areas_;  // total-order keys of the summed areas
};

// The boxes, in list and box order, of the higher-ranked entities of c's kind and page that
// overlap it, each covering at least 99.5 % of `r`.
std::vector<testo::DocumentRect> covering_boxes(const std::vector<testo::Entita>& list,
                                                const Ranking& ranking, const DrawnBoxes& drawn,
                                                std::size_t c, const testo::DocumentRect& r);

// One entity for each of the list's, in order; only the trimmed ones are rebuilt. `ranking` is
// that of `list`.
std::vector<testo::Entita> trim_nested(const std::vector<testo::Entita>& list,
                                       const Ranking& ranking, const DrawnBoxes& drawn);

// True when the entity at x lies at least 80 % inside single boxes of the higher-ranked entity
// at c of its kind and page with a matching text.
bool absorbable_into(const std::vector<testo::Entita>& list, const Ranking& ranking,
                     const DrawnBoxes& drawn, std::size_t x, std::size_t c);

// The trimmed list without the absorbed entities, order kept. `ranking` is the one fixed before
// the trimming.
std::vector<testo::Entita> absorb_contained(const std::vector<testo::Entita>& list,
                                            const Ranking& ranking, const DrawnBoxes& drawn);

}  // namespace velocarta::merging
