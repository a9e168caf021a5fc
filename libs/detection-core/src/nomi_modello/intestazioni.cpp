/*
 * Drops names accepted only for their shape when the same words recur at nearly the same height on
 * enough different pages. Each index in non_confermati leads to a name, whose normalised words and
 * first rectangle's top are searched for across the document; the names that reach the page
 * threshold are marked first and removed together afterwards. The indices are positions in entita,
 * so no entry may be removed or reordered between their recording and this pass.
 */
#include "nomi_modello/intestazioni.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi_modello {

namespace {

std::vector<std::string> parole_normali(std::string_view testo) {
    std::vector<std::string> parole;
    for (const auto parola : testo::dividi_parole(testo))
        parole.push_back(testo::minuscolo(testo::pulisci_bordi(parola)));
    return parole;
}

// The pages on which the words are written with their top within SCARTO_INTESTAZIONE of
// `riferimento`, up to PAGINE_INTESTAZIONE of them.
std::set<std::uint32_t> pagine_alla_stessa_altezza(const PagineLette& pagine,
                                                   std::span<const std::string> parole,
                                                   double riferimento) {
    // A set of page numbers, so a name written several times on one page still counts as one page.
    std::set<std::uint32_t> trovate;
    for (const auto& pagina : pagine) {
        for (std::size_t r = 0; r < pagina.righe.size(); ++r) {
            const auto& normali = pagina.token_normali[r];
            for (std::size_t pos = 0; pos < normali.size(); ++pos) {
                if (!parole_da(normali, pos, parole)) continue;
                const auto scritto = testo::testo_riquadri_intervallo(
                    pagina.righe[r].parole, pagina.token[r], pos, pos + parole.size());
                if (!scritto || scritto->riquadri.empty()) continue;
                // Only the top of the first rectangle is compared, and the limit itself still
                // matches: for a reference of 40, tops from 25 to 55 count.
                if (std::abs(scritto->riquadri.front().y0 - riferimento) > SCARTO_INTESTAZIONE)
                    continue;
                trovate.insert(testo::pagina_riga(pagina.righe[r]));
                // The caller only asks whether the threshold is reached, so further pages need not
                // be searched.
                if (trovate.size() >= PAGINE_INTESTAZIONE) return trovate;
            }
        }
    }
    return trovate;
}

}  // namespace

void togli_intestazioni(const PagineLette& pagine, EsitoNomiModello& record) {
    std::vector<bool> da_togliere(record.entita.size(), false);
    std::uint64_t tolti = 0;
    for (const std::size_t indice : record.non_confermati) {
        // An index listed twice is handled once, which keeps tolti equal to the number of marks;
        // the reserve below subtracts it from the size.
        if (indice >= record.entita.size() || da_togliere[indice]) continue;
        const auto& nome = record.entita[indice];
        const auto parole = parole_normali(nome.text);
        if (parole.empty() || nome.rects.empty()) continue;
        if (pagine_alla_stessa_altezza(pagine, parole, nome.rects.front().y0).size() <
            PAGINE_INTESTAZIONE)
            continue;
        da_togliere[indice] = true;
        ++tolti;
    }
    if (tolti > 0) {
        std::vector<testo::Entita> rimaste;
        rimaste.reserve(record.entita.size() - tolti);
        for (std::size_t i = 0; i < record.entita.size(); ++i) {
            if (!da_togliere[i]) rimaste.push_back(std::move(record.entita[i]));
        }
        record.entita = std::move(rimaste);
    }
    record.rimossi_intestazione += tolti;
    // The counters are unsigned: the minimum stops emessi from wrapping round below zero.
    record.emessi -= std::min(record.emessi, tolti);
    record.non_confermati.clear();
}

}  // namespace velocarta::nomi_modello
