#pragma once
// Merging a batch of findings into a list of entities, so that a datum found at one place of a
// page by several rules, or in the text layer and again by OCR, becomes one entity whose boxes
// cover every place it was found, without stacking duplicate boxes.
#include <vector>

#include "testo/entita.hpp"

namespace velocarta::merging {

// Each finding, in batch order, joins the matching entity of its kind and page with the largest
// summed area (ties: smaller text, then smaller normalised value, then list order), which gains
// the parts of the finding's boxes it lacks and is rebuilt with a new id; a finding that matches
// none is appended unchanged. The list never shrinks and its entities never move; entities of
// other pages and kinds are not touched.
void group_page_entities(std::vector<testo::Entita>& list, std::vector<testo::Entita> batch);

}  // namespace velocarta::merging
