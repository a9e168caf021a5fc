#pragma once
// The texts of a list of findings in list order, for the cases that assert only what was found.
#include <string>
#include <vector>

#include "testo/entita.hpp"

namespace velocarta::nomi {

using Testi = std::vector<std::string>;

inline Testi testi(const std::vector<testo::Entita>& entita) {
    Testi t;
    for (const auto& e : entita) t.push_back(e.text);
    return t;
}

}  // namespace velocarta::nomi
