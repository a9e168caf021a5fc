#pragma once
// What the pass tests share: the (rule code, text) of each finding, which most of them assert
// first, and pages of text runs, the shape the text layer gives (one page word for a run of
// text, with one piece box per token).
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pagina_prova.hpp"
#include "testo/entita.hpp"

namespace velocarta::passaggi {

using Attesi = std::vector<std::pair<std::string, std::string>>;

inline Attesi regole_testi(const std::vector<testo::Entita>& entita) {
    Attesi r;
    for (const auto& e : entita) r.emplace_back(e.rule_code, e.text);
    return r;
}

// One text run.
inline prova::Parola run(std::string_view t) {
    return prova::Parola(t).con_pezzi();
}
// Lines of one text run each.
inline void righe_pdf(prova::PaginaProva& p, std::initializer_list<std::string_view> righe,
                      double x = prova::PaginaProva::margine) {
    for (const auto t : righe) p.riga({run(t)}, x);
}
// A page of one line that is one text run.
inline prova::PaginaProva pagina_run(std::string_view t) {
    prova::PaginaProva p;
    p.riga({run(t)});
    return p;
}

}  // namespace velocarta::passaggi
