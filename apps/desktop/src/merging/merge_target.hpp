#pragma once
// The steps every merge of findings shares: which candidate receives a finding, which entities
// of its kind and page stand beside it, and the rebuilt entity that holds the new boxes.
#include <cstddef>
#include <vector>

#include "testo/entita.hpp"

namespace velocarta::merging {

// The sum of the entity's box areas.
double summed_area(const testo::Entita& entity);

// Same kind (for cercato_da_te the same search id) and same page.
bool same_kind_and_page(const testo::Entita& a, const testo::Entita& b);

// True when `a` comes before `b` as a receiver of boxes: the larger summed area, then the
// smaller text in byte order, then the smaller normalised value. False on a complete tie.
bool wins_as_target(const testo::Entita& a, const testo::Entita& b);

// The candidate (positions into `list`, in list order, not empty) that receives a finding: the
// first one that no later one beats.
std::size_t choose_target(const std::vector<testo::Entita>& list,
                          const std::vector<std::size_t>& candidates);

// The positions, in list order, of every entity of the list other than the one at `target` with
// the finding's kind and page.
std::vector<std::size_t> entities_beside(const std::vector<testo::Entita>& list, std::size_t target,
                                         const testo::Entita& finding);

// A new entity (new id, not reviewed, no decision) with the given boxes and the entity's kind,
// page, texts, codes, confidence, visible and doubt flags.
testo::Entita rebuild_with_boxes(const testo::Entita& entity,
                                 std::vector<testo::DocumentRect> boxes);

}  // namespace velocarta::merging
