#pragma once
// The (rule code, text) of each finding, in list order: what most pass tests assert first.
#include <string>
#include <utility>
#include <vector>

#include "testo/entita.hpp"

namespace velocarta::passaggi {

using Attesi = std::vector<std::pair<std::string, std::string>>;

inline Attesi regole_testi(const std::vector<testo::Entita>& entita) {
    Attesi r;
    for (const auto& e : entita) r.emplace_back(e.rule_code, e.text);
    return r;
}

}  // namespace velocarta::passaggi
