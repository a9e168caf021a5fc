#pragma once
// Findings gathered from several passes into one list.
#include <iterator>
#include <vector>

#include "testo/entita.hpp"

namespace velocarta::analysis {

// Moves the new findings, in their order, to the end of the list.
inline void accoda(std::vector<testo::Entita>& destinazione, std::vector<testo::Entita> nuove) {
    destinazione.insert(destinazione.end(), std::make_move_iterator(nuove.begin()),
                        std::make_move_iterator(nuove.end()));
}

}  // namespace velocarta::analysis
