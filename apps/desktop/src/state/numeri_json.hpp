#pragma once
// Numbers for the interface's JSON: a value that is not finite is written as null.
#include <cmath>

#include <nlohmann/json.hpp>

namespace velocarta::state {

inline nlohmann::ordered_json numero_o_null(double valore) {
    if (!std::isfinite(valore)) return nullptr;
    return valore;
}

}  // namespace velocarta::state
