#pragma once
// The reference numbers of one page: case and file numbers, customer and contract numbers,
// land-parcel numbers, payment references and account numbers, found by their check digit, by
// a label before them, by what follows them, by a court's shape or by their place in a column.
#include <cstddef>
#include <span>
#include <vector>

#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::riferimenti {

// Appends the references of the first `n` lines to `entita`. The birth dates of the page must
// already be in the list: a number inside one is part of the date.
void rileva_riferimenti(std::span<const testo::RigaTesto> righe, std::size_t n,
                        std::vector<testo::Entita>& entita);
// The same with the lines' tokens already read (token_righe of `righe`).
void rileva_riferimenti(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                        std::size_t n, std::vector<testo::Entita>& entita);

}  // namespace velocarta::riferimenti
