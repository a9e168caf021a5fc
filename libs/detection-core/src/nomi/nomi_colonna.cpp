/*
 * Finds person names in table columns by the company they keep. On each page the text lines become
 * candidate rows, which are sorted by left edge and split into columns wherever the edge jumps. In
 * a column with enough rows already holding a known name, the tokens that no known name covers
 * become new entities. Rows refer to known names by position in the page's list, so that one list
 * must serve both the building of the rows and the later lookup.
 */
#include "nomi/nomi_colonna.hpp"

#include <algorithm>
#include <cmath>

#include "nomi/estensione_nome.hpp"
#include "nomi/nomi_testo.hpp"
#include "nomi/parole_nome.hpp"
#include "testo/classi_parole.hpp"
#include "testo/copertura.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

namespace {

// A box counts as known from 90 % coverage on, which leaves room for slightly different box edges.
// One name owns a box outright only above half of it.
constexpr double quota_nota = 0.9;
constexpr double quota_propria = 0.5;
// A row holds 2 to 6 tokens before the first wide gap; a column at least 6 rows whose left edges
// step by at most 3 points, 70 % of them with a known name.
constexpr std::size_t token_riga_min = 2;
constexpr std::size_t token_riga_max = 6;
// The step is measured between neighbours in sorted order, not from the first row: edges at 100,
// 103 and 106 form one column although its ends lie 6 points apart.
constexpr double passo_colonna = 3.0;
constexpr std::size_t righe_colonna_min = 6;
// In the smallest column, 0.7 * 6 = 4.2, so five of the six rows must hold a known name.
constexpr double quota_righe_con_nome = 0.7;

std::vector<testo::DocumentRect> riquadri_di(std::span<const testo::Entita* const> nomi) {
    std::vector<testo::DocumentRect> riquadri;
    for (const auto* n : nomi) riquadri.insert(riquadri.end(), n->rects.begin(), n->rects.end());
    return riquadri;
}

// The candidate's tokens: up to the first gap between two words wider than twice their height.
std::size_t taglio_colonna(Parole parole, std::span<const testo::TokenParola> token) {
    // Writing j + 1 < size keeps an empty list from wrapping below zero. A wide gap right after
    // the first word gives 1, which riga_colonna rejects as too short.
    for (std::size_t j = 0; j + 1 < token.size(); ++j) {
        if (testo::parole_staccate(parole, token[j], token[j + 1], 2.0)) return j + 1;
    }
    return token.size();
}

// The list must not be empty, since front and back are read first; riga_colonna passes at least
// two tokens. Initials and lower-case particles are accepted as such only between the two outer
// words.
bool parole_di_nome(std::span<const testo::TokenParola> token) {
    if (!parola_maiuscola_nome(token.front().testo) || !parola_maiuscola_nome(token.back().testo))
        return false;
    return std::ranges::all_of(token, [](const testo::TokenParola& t) {
        return parola_maiuscola_nome(t.testo) || iniziale_nome(t.testo) ||
               particella_in_minuscolo(t.testo);
    });
}

// The tokens up to the first comma: "Rossi, Mario" stays whole, "Rossi, Bern" keeps "Rossi,".
std::size_t taglio_virgola(std::span<const testo::TokenParola> token) {
    for (std::size_t j = 0; j < token.size(); ++j) {
        if (!testo::finisce_con_virgola(token[j].testo)) continue;
        // Only a comma after the first token can be passed over, and only when a listed first name
        // follows. The next comma still cuts: "Rossi, Mario, Bern" gives 2.
        if (j == 0 && token.size() > 1 &&
            testo::nucleo_in_elenco(testo::pulisci_bordi(token[1].testo)))
            continue;
        return j + 1;
    }
    return token.size();
}

// Turns a line into a candidate row, or none if its first cell does not look like a name. A row
// whose tokens are all covered is still returned, without non_coperti, because it counts towards
// the share of known names in its column.
std::optional<RigaColonna> riga_colonna(const testo::RigaTesto& riga, std::size_t indice,
                                        std::span<const testo::Entita* const> nomi,
                                        std::span<const testo::DocumentRect> noti) {
    const auto tutti = testo::token_parole(riga.parole);
    if (tutti.size() < token_riga_min) return std::nullopt;
    const std::size_t n = taglio_colonna(riga.parole, tutti);
    if (n < token_riga_min || n > token_riga_max) return std::nullopt;
    const auto token = std::span(tutti).first(n);
    if (!parole_di_nome(token)) return std::nullopt;
    const auto riquadri = testo::token_intervallo(riga.parole, tutti, 0, n);
    // Positions in riquadri are used as token positions from here on, so there must be exactly one
    // box for each token.
    if (riquadri.size() != n) return std::nullopt;

    RigaColonna r;
    // The comma limits only what may be emitted; the known name is looked for in all n tokens
    // below.
    const std::size_t m = taglio_virgola(token);
    std::optional<std::size_t> primo;
    std::size_t ultimo = 0;
    for (auto i = prossimo_non_coperto(riquadri, 0, m, noti); i;
         i = prossimo_non_coperto(riquadri, *i + 1, m, noti)) {
        if (!primo) primo = *i;
        ultimo = *i;
    }
    // The range runs from the first to the last uncovered token and takes in covered ones between
    // them: with tokens 0 and 2 uncovered it is [0, 3).
    if (primo) r.non_coperti = std::pair{*primo, ultimo + 1};
    for (const auto& riquadro : riquadri) {
        const auto proprietario = nome_che_copre(riquadro, nomi);
        if (proprietario && (!r.nome_noto || *proprietario < *r.nome_noto))
            r.nome_noto = proprietario;
    }
    r.ha_nome = r.nome_noto.has_value();
    r.indice_riga = indice;
    r.bordo_sinistro = INFINITY;
    // The edge is that of the whole line, and infinity gives way to the first word's x0.
    for (const auto* p : riga.parole) r.bordo_sinistro = std::min(r.bordo_sinistro, p->riquadro.x0);
    return r;
}

}  // namespace

// The result points into the caller's entities, which must outlive it. List order matters because
// the smallest position later picks the reference name.
std::vector<const testo::Entita*> nomi_di_pagina(std::uint32_t pagina,
                                                 std::span<const testo::Entita* const> entita) {
    std::vector<const testo::Entita*> nomi;
    for (const auto* e : entita) {
        if (e->kind.valore == testo::Tipo::nome_persona && e->page == pagina) nomi.push_back(e);
    }
    return nomi;
}

std::optional<std::size_t> nome_che_copre(const testo::RiquadroToken& riquadro,
                                          std::span<const testo::Entita* const> nomi) {
    // Coverage is first taken over all names together, so a box split between two names still
    // counts as known: disjoint shares of 48 % and 47 % make 95 %, and the first name then wins
    // with the larger share.
    if (testo::quota_coperta(riquadro, riquadri_di(nomi)) < quota_nota) return std::nullopt;
    std::optional<std::size_t> migliore;
    // Starting below zero lets even a share of 0 set a candidate.
    double quota_migliore = -1.0;
    for (std::size_t k = 0; k < nomi.size(); ++k) {
        const double quota = testo::quota_coperta(riquadro, nomi[k]->rects);
        if (quota > quota_propria) return k;
        if (quota >= quota_migliore) {
            migliore = k;
            quota_migliore = quota;
        }
    }
    return migliore;
}

// To walk through all uncovered boxes, the caller passes the last result plus one as da.
std::optional<std::size_t> prossimo_non_coperto(std::span<const testo::RiquadroToken> riquadri,
                                                std::size_t da, std::size_t fine,
                                                std::span<const testo::DocumentRect> noti) {
    for (std::size_t i = da; i < fine && i < riquadri.size(); ++i) {
        if (testo::quota_coperta(riquadri[i], noti) < quota_nota) return i;
    }
    return std::nullopt;
}

std::vector<testo::Entita> nomi_colonna(Pagine pagine, std::span<const testo::Entita* const> noti) {
    std::vector<testo::Entita> nuove;
    for (const auto& pagina : pagine) {
        // The lines hold pointers to words and do not own them, so the joined page stays in a
        // local while righe is in use.
        const auto riparate = unisci_pezzi(pagina);
        const auto righe = testo::costruisci_righe(riparate.parole());
        if (righe.empty()) continue;
        const std::uint32_t numero = testo::pagina_riga(righe.front());
        const auto nomi = nomi_di_pagina(numero, noti);
        const auto riquadri_noti = riquadri_di(nomi);

        std::vector<RigaColonna> colonna;
        for (std::size_t k = 0; k < righe.size(); ++k) {
            if (auto r = riga_colonna(righe[k], k, nomi, riquadri_noti)) colonna.push_back(*r);
        }
        // Grouping compares only neighbouring rows and therefore needs them sorted by edge. The
        // stable sort keeps rows with equal edges in line order, which is also the order of their
        // new entities.
        std::ranges::stable_sort(colonna, {}, &RigaColonna::bordo_sinistro);

        for (std::size_t a = 0; a < colonna.size();) {
            std::size_t b = a + 1;
            while (b < colonna.size() &&
                   colonna[b].bordo_sinistro - colonna[b - 1].bordo_sinistro <= passo_colonna)
                ++b;
            const auto gruppo = std::span(colonna).subspan(a, b - a);
            // Advancing here, before the checks, lets a rejected group be skipped with continue
            // without being visited again.
            a = b;
            const auto con_nome = std::ranges::count_if(gruppo, &RigaColonna::ha_nome);
            if (gruppo.size() < righe_colonna_min ||
                static_cast<double>(con_nome) <
                    quota_righe_con_nome * static_cast<double>(gruppo.size()))
                continue;
            // nomi.size() stands for no name found. It cannot survive the loop, because a group
            // that passed the share test has at least one row with nome_noto, so the index below
            // is valid.
            std::size_t riferimento = nomi.size();
            for (const auto& r : gruppo) {
                if (r.nome_noto) riferimento = std::min(riferimento, *r.nome_noto);
            }
            const auto& nome = *nomi[riferimento];
            for (const auto& r : gruppo) {
                if (!r.non_coperti) continue;
                const auto& riga = righe[r.indice_riga];
                // The tokens are built again from the same words as in riga_colonna, so the
                // positions stored in non_coperti still fit.
                const auto token = testo::token_parole(riga.parole);
                auto intervallo = testo::testo_riquadri_intervallo(
                    riga.parole, token, r.non_coperti->first, r.non_coperti->second);
                if (!intervallo) continue;
                // The new entity takes its reason and confidence from the reference name, the
                // earliest in the page's list among those found in the column.
                auto nuova = testo::nuova_entita(testo::Tipo::nome_persona, numero,
                                                 std::move(intervallo->riquadri), intervallo->testo,
                                                 intervallo->testo, "ch_nome_colonna", nome.reason,
                                                 nome.confidence, intervallo->visibile);
                // The name is inferred from its neighbours in the column and not from its own text
                // alone, so it is marked for confirmation.
                nuova.needs_confirmation = true;
                nuove.push_back(std::move(nuova));
            }
        }
    }
    return nuove;
}

}  // namespace velocarta::nomi
