#pragma once
// Selezione: the batch's choice of kind boxes switched off (by box code, among them "nomi_file"
// for the cleaning of file names) and of maximum privacy, applied to every document it prepares.
#include <optional>
#include <set>
#include <string>

namespace velocarta::state {

struct Selezione {
    std::set<std::string> caselle_disattivate;  // box codes, byte order, no repeats
    bool privacy_massima = false;
    // Why a saved selection could not be read ("assente", "illeggibile"); only in the record
    // sent to the interface, absent otherwise.
    std::optional<std::string> avviso;
    friend bool operator==(const Selezione&, const Selezione&) = default;
};

}  // namespace velocarta::state
