// Tables: the parts of an address in separate cells. A postcode at the start of a line whose
// street stands in the cell to its left (alone, or as one row of a column of such streets), and a
// postcode that closes its line with the locality in the cell to the right or on the line below.
#include "indirizzi/pagina_indirizzi.hpp"

#include <algorithm>
#include <cmath>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/emissione.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/lettori_localita.hpp"
#include "indirizzi/regole_indirizzo.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"
#include "validators/npa.hpp"

namespace velocarta::indirizzi {

namespace {

// A street column needs this many rows, and this share of them street-like (6 in 10).
constexpr std::size_t righe_colonna_minime = 4;
// The street cells of one column share their left edge within this many points.
constexpr double scarto_colonna = 4.0;
constexpr std::size_t token_cella_massimi = 6;
// A cell with a number of more digits is no street (a phone, an account).
constexpr std::size_t cifre_cella_massime = 4;

// The smallest x0 of the line's words, from infinity as cella_a_sinistra measures it. The
// line-above test (righe_indirizzo.cpp) starts from the first word instead, which differs only
// for a line without words or a NaN edge.
double bordo_sinistro(const testo::RigaTesto& riga) {
    double x = INFINITY;
    for (const auto* parola : riga.parole) x = std::min(x, parola->riquadro.x0);
    return x;
}

std::size_t cifre(std::string_view testo) {
    return static_cast<std::size_t>(
        std::ranges::count_if(testo, [](char c) { return c >= '0' && c <= '9'; }));
}

CellaSinistra cella_sinistra(PaginaIndirizzi& pagina, std::size_t indice) {
    const auto leggi = [&] {
        return CellaSinistra{pagina.geometria.a_sinistra(indice),
                             posizione_npa_riga(pagina.geometria, indice)};
    };
    if (indice >= pagina.celle_sinistre.size()) return leggi();
    auto& letta = pagina.celle_sinistre[indice];
    if (!letta) letta = leggi();
    return *letta;
}

bool emetti_via_a_sinistra(PaginaIndirizzi& pagina, RigaIndirizzi& riga) {
    const auto via = cella_sinistra(pagina, riga.indice).via;
    if (!via || via->riga >= pagina.righe.size()) return false;
    const auto& parole = pagina.righe[via->riga].parole;
    const auto& token = pagina.token[via->riga];
    emetti(VIA_RIGA_LOGICA, parole, token, via->token, token.size(), Dubbio::no, pagina.emessi);
    riga.via = true;
    return true;
}

// The cell can be a street of a column: a few tokens, no e-mail address, no long number, no
// cut word, no person's name.
bool cella_da_via(Parole parole, Token token) {
    if (token.empty() || token.size() > token_cella_massimi) return false;
    for (const auto& t : token) {
        if (t.testo.find('@') != std::string_view::npos) return false;
        if (cifre(testo::pulisci_bordi(t.testo)) > cifre_cella_massime) return false;
    }
    if (parti_fuori_intervallo(token, parole, 0, token.size()) != 0) return false;
    return !riga_con_nome(parole);
}

// A table whose rows begin with a postcode and whose streets stand in the cells to their left:
// a cell is a street when most rows of its column hold one.
void via_colonna(PaginaIndirizzi& pagina, RigaIndirizzi& riga) {
    const auto& righe = pagina.righe;
    const auto cella = cella_sinistra(pagina, riga.indice).cella;
    if (!cella) return;
    const auto& parole = righe[*cella].parole;
    const auto& token = pagina.token[*cella];
    if (!cella_da_via(parole, token)) return;
    const double x = bordo_sinistro(righe[*cella]);
    const std::uint32_t numero_pagina = testo::pagina_riga(righe[riga.indice]);
    std::size_t righe_tabella = 0;
    std::size_t righe_via = 0;
    for (std::size_t r = 0; r < righe.size(); ++r) {
        if (testo::pagina_riga(righe[r]) != numero_pagina) continue;
        const auto& token_r = pagina.token[r];
        if (token_r.size() < 2 || !validators::npa_nominale(testo::pulisci_bordi(token_r[0].testo)))
            continue;
        const auto sinistra = cella_sinistra(pagina, r);
        if (!sinistra.cella ||
            std::abs(bordo_sinistro(righe[*sinistra.cella]) - x) > scarto_colonna)
            continue;
        ++righe_tabella;
        if (sinistra.via) ++righe_via;
    }
    if (righe_tabella < righe_colonna_minime || 10 * righe_via < 6 * righe_tabella) return;
    emetti(VIA_COLONNA, parole, token, 0, token.size(), Dubbio::no, pagina.emessi);
    riga.via = true;
}

}  // namespace

void via_cella_sinistra(PaginaIndirizzi& pagina, RigaIndirizzi& riga) {
    if (!emetti_via_a_sinistra(pagina, riga)) via_colonna(pagina, riga);
}

void npa_fine_riga(PaginaIndirizzi& pagina, RigaIndirizzi& riga) {
    const auto& token = riga.token;
    if (token.empty() || riga.ancora_su(token.size() - 1)) return;
    const auto ultimo = token.back().testo;
    if (!validators::npa_nominale(testo::pulisci_bordi(ultimo))) return;
    const auto npa = leggi_npa(ultimo);
    if (!npa) return;
    const bool civico = token.size() >= 2 && civico_senza_parentesi(token[token.size() - 2].testo);
    const auto localita = localita_registro(
        pagina.geometria, riga.indice, *npa, civico ? CivicoPrima::si : CivicoPrima::no,
        finisce_con_virgola(ultimo) ? VirgolaDopo::si : VirgolaDopo::no);
    if (!localita || localita->riga >= pagina.righe.size()) return;

    const auto& parole = pagina.righe[localita->riga].parole;
    const auto& token_l = pagina.token[localita->riga];
    if (localita->registro) {
        registra_localita(pagina.localita_forti, parole, token_l, 0, localita->token);
        const std::size_t fine =
            localita->token + estensione_localita(parole, token_l, localita->token);
        emetti(LOCALITA_CELLA_NPA, parole, token_l, 0, fine, Dubbio::no, pagina.emessi);
    } else {
        emetti(LOCALITA_A_CAPO_NPA, parole, token_l, 0, localita->token, Dubbio::no, pagina.emessi);
    }
    riga.localita_fine_riga = true;

    // A postcode alone in its cell: the street is in the cell to its left, and the line above is
    // not this address's street.
    if (token.size() == 1 && !riga.via && emetti_via_a_sinistra(pagina, riga))
        riga.senza_riga_sopra = true;
}

}  // namespace velocarta::indirizzi
