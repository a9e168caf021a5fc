#pragma once
// The kind boxes the user switches together: one per kind, except that both IBAN kinds share the
// box "IBAN" (code "iban"). A session records boxes switched off by their label, the batch
// selection by their code; the batch offers one more box, "nomi_file", for output file names.
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velocarta::review {

inline constexpr std::string_view CODICE_NOMI_FILE = "nomi_file";
inline constexpr std::string_view ETICHETTA_NOMI_FILE = "Nomi dei file";

struct CheckBox {
    std::string_view code;
    std::string_view label;
    friend bool operator==(const CheckBox&, const CheckBox&) = default;
};

// The boxes of kinds 0 to 21 in kind order, each once (the search terms' kind has none here),
// then "nomi_file".
const std::vector<CheckBox>& batch_check_boxes();

// The labels, in byte order, of the batch boxes whose code is in `codes`; unknown codes are
// ignored.
std::set<std::string> batch_name_match(const std::set<std::string>& codes);

}  // namespace velocarta::review
