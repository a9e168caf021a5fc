#pragma once
// What the pass tests share: the (rule code, text) of each finding, which most of them assert
// first, and pages of text runs, the shape the text layer gives (one page word for a run of
// text, with one piece box per token).
#include <initializer_list>
#include <span>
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
// A page of sentences, one a line: each as one text run, as browsers and office suites draw a
// line, or word by word.
enum class Forma { un_tratto, parola_per_parola };
inline prova::PaginaProva pagina_di_frasi(std::span<const std::string_view> frasi, Forma forma) {
    prova::PaginaProva p;
    for (const auto frase : frasi) {
        if (forma == Forma::un_tratto) {
            p.riga({run(frase)});
        } else {
            p.riga(frase);
        }
    }
    return p;
}
// A page of one line that is one text run.
inline prova::PaginaProva pagina_run(std::string_view t) {
    prova::PaginaProva p;
    p.riga({run(t)});
    return p;
}

}  // namespace velocarta::passaggi
