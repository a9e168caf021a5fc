#pragma once
// rileva_indirizzi over a test page, and a short listing of its findings for assertions.
#include <string>
#include <vector>

#include "indirizzi/indirizzi.hpp"
#include "support/pagina_prova.hpp"
#include "testo/entita.hpp"

namespace velocarta::indirizzi {

inline constexpr double passo_prova = 14.0;

// One line per finding: rule code, text, "?" when doubtful.
inline std::vector<std::string> riassunto(const std::vector<testo::Entita>& entita) {
    std::vector<std::string> righe;
    for (const auto& e : entita)
        righe.push_back(e.rule_code + " " + e.text + (e.needs_confirmation ? " ?" : ""));
    return righe;
}

inline std::vector<testo::Entita> rileva(const prova::PaginaProva& pagina,
                                         RigheAllineate allineate = RigheAllineate::no,
                                         std::vector<testo::Entita> entita = {}) {
    const auto righe = pagina.righe();
    rileva_indirizzi(righe, allineate, entita, passo_prova);
    return entita;
}

inline std::vector<std::string> rileva_riga(std::string_view testo) {
    prova::PaginaProva p;
    p.riga(testo);
    return riassunto(rileva(p));
}

using Attesi = std::vector<std::string>;

// A page of one line and the findings expected on it.
struct CasoRiga {
    std::string_view riga;
    Attesi attesi;
    std::string_view perche;
};

}  // namespace velocarta::indirizzi
