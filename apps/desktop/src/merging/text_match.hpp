#pragma once
// When two findings are the same datum at the same place: their texts match (one key contains
// the other, or, for kinds that are no numeric identifiers, the keys are close by edit distance)
// and their boxes overlap by more than half of the smaller one.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "testo/entita.hpp"
#include "testo/unicode.hpp"

namespace velocarta::merging {

// The text's letters and digits, fully lower-cased: a name written with a hyphen, a comma and
// capitals has the key of its letters run together.
inline std::string match_key(std::string_view text) {
    return testo::chiave_alfanumerica(text);
}

// Single-character insertions, deletions and substitutions between two character sequences.
std::size_t edit_distance(std::span<const char32_t> a, std::span<const char32_t> b);

// The kinds that merge only on contained keys: identifiers and numbers, where one changed digit
// is another datum.
bool merges_only_on_contained_keys(const testo::TipoEntita& kind);

bool texts_match(const testo::Entita& a, const testo::Entita& b);

// Same kind (and search id), same page, and a common area above half of the smaller union.
bool entities_overlap(const testo::Entita& a, const testo::Entita& b);

}  // namespace velocarta::merging
