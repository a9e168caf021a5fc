/*
 * Walks down a table column from its header record and passes the numbers standing under it to
 * emetti_riferimento. colonna_riferimenti first tests the header's wording, the number of records
 * in its row and its horizontal span; then it sorts the lines below on the same page by height and
 * gathers them row by row with righe_allineate. cella decides by shape and horizontal overlap
 * whether a record is a number of the column. Nothing is kept here between calls: the results, and
 * the marks against duplicates, live in the PaginaRiferimenti the caller passes.
 */
#include "riferimenti/colonne_riferimento.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <optional>
#include <string>

#include "riferimenti/sottotipi.hpp"
#include "testo/classi_ascii.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::riferimenti {

namespace {

// Limits of the walk down one column.
constexpr std::size_t RIGHE_VISITATE_MASSIME = 160;
constexpr std::size_t FILE_TROVATE_MASSIME = 40;
constexpr std::size_t FILE_VUOTE_INIZIALI = 2;
constexpr std::size_t RECORD_MINIMI_INTESTAZIONE = 4;
constexpr std::size_t CELLA_MINIMA = 4;
constexpr std::size_t CELLA_MASSIMA = 16;
// Below the 0.99 from which emetti_riferimento skips its currency test, so a cell beside a word
// such as CHF is still refused as an amount.
constexpr float CONFIDENZA_COLONNA = 0.85F;

struct Campata {
    double x0 = 0.0;
    double x1 = 0.0;
};

// The largest y1 minus the smallest y0 of the line's words.
double altezza_riga(const testo::RigaTesto& riga) {
    // The inverted start lets the first word set both edges. A line without words gives minus
    // infinity, which is why righe_allineate handles such a base line apart, by exactly equal
    // centres.
    double y0 = INFINITY;
    double y1 = -INFINITY;
    for (const auto* parola : riga.parole) {
        y0 = std::min(y0, parola->riquadro.y0);
        y1 = std::max(y1, parola->riquadro.y1);
    }
    return y1 - y0;
}

bool carattere_di_taglio(char32_t c) {
    return c == U'\u00AD' || c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool intestazione_oggetti(std::string_view normalizzato) {
    return testo::in_elenco(INTESTAZIONE_OGGETTI, normalizzato);
}

// A header hyphenated with a soft hyphen (or broken by a control character) reads as if the
// break were a hyphen: Objekt<SHY>Nr. is Objekt-Nr.
bool e_intestazione(const TokenRiferimento& record) {
    const std::string_view t = record.testo;
    bool tagliato = false;
    for (std::size_t pos = 0; pos < t.size() && !tagliato;)
        tagliato = carattere_di_taglio(testo::prossimo_carattere(t, pos));
    // Without a break the header text is the record's own normalised text.
    if (!tagliato) return intestazione_oggetti(record.normalizzato);
    std::string unito;
    for (std::size_t pos = 0; pos < t.size();) {
        const char32_t c = testo::prossimo_carattere(t, pos);
        testo::aggiungi_utf8(unito, carattere_di_taglio(c) ? U'-' : c);
    }
    return intestazione_oggetti(normalizza_token(unito));
}

// Horizontal extent of a record over its tokens' boxes; ultimo_token is inclusive, hence the + 1.
// If there are no boxes the span stays inverted and overlaps nothing.
std::optional<Campata> campata(const PaginaRiferimenti& pagina, const TokenRiferimento& record) {
    if (record.riga >= pagina.righe.size() || record.riga >= pagina.token.size())
        return std::nullopt;
    const auto trovato = testo::testo_riquadri_intervallo(
        pagina.righe[record.riga].parole, pagina.token[record.riga], record.primo_token,
        record.ultimo_token + 1);
    if (!trovato) return std::nullopt;
    Campata c{INFINITY, -INFINITY};
    for (const auto& r : trovato->riquadri) {
        c.x0 = std::min(c.x0, r.x0);
        c.x1 = std::max(c.x1, r.x1);
    }
    return c;
}

// 4 to 16 digits and periods, a digit at each end, no empty group, and under the header.
bool cella(const PaginaRiferimenti& pagina, const TokenRiferimento& record,
           const Campata& intestazione) {
    const std::string_view t = testo::togli_ai_bordi(record.testo, U"", U",;");
    if (t.size() < CELLA_MINIMA || t.size() > CELLA_MASSIMA || !testo::cifra(t.front()) ||
        !testo::cifra(t.back()))
        return false;
    if (!std::ranges::all_of(t, [](char c) { return testo::cifra(c) || c == '.'; }) ||
        t.find("..") != std::string_view::npos)
        return false;
    const auto c = campata(pagina, record);
    // Any overlap wider than zero is enough: under a header from 100 to 150 a cell from 140 to 180
    // counts (150 > 140), one starting at 150 does not.
    return c && std::min(c->x1, intestazione.x1) > std::max(c->x0, intestazione.x0);
}

double centro_o_zero(std::span<const testo::RigaTesto> righe, std::size_t indice) {
    return indice < righe.size() ? righe[indice].centro_y : 0.0;
}

}  // namespace

std::vector<std::size_t> righe_allineate(std::span<const testo::RigaTesto> righe, std::size_t s) {
    std::vector<std::size_t> fila;
    if (s >= righe.size()) return fila;
    const testo::RigaTesto& base = righe[s];
    for (std::size_t j = 0; j < righe.size(); ++j) {
        const testo::RigaTesto& riga = righe[j];
        if (base.parole.empty()) {
            if ((riga.parole.empty() || testo::pagina_riga(riga) == 0) &&
                riga.centro_y == base.centro_y)
                fila.push_back(j);
        } else if (!riga.parole.empty() && testo::pagina_riga(riga) == testo::pagina_riga(base) &&
                   std::abs(riga.centro_y - base.centro_y) <= altezza_riga(base) / 2.0) {
            fila.push_back(j);
        }
    }
    return fila;
}

void ordina_righe_per_altezza(std::span<const testo::RigaTesto> righe,
                              std::vector<std::size_t>& indici) {
    // The total order of doubles keeps the sort sound when a centre is not a number.
    std::ranges::stable_sort(indici, [righe](std::size_t a, std::size_t b) {
        return std::strong_order(centro_o_zero(righe, a), centro_o_zero(righe, b)) < 0;
    });
}

void colonna_riferimenti(const PaginaRiferimenti& pagina, std::size_t riga,
                         std::size_t indice_record) {
    if (riga >= pagina.righe.size() || riga >= pagina.record.size() ||
        indice_record >= pagina.record[riga].size())
        return;
    const TokenRiferimento& intestazione = *pagina.record[riga][indice_record];
    if (!e_intestazione(intestazione)) return;

    // A header stands in a table row of several cells.
    std::size_t celle = 0;
    // A table row may be spread over several lines, so the records are summed over all of them,
    // the header included.
    for (const std::size_t j : righe_allineate(pagina.righe, riga)) {
        if (j < pagina.record.size()) celle += pagina.record[j].size();
    }
    if (celle < RECORD_MINIMI_INTESTAZIONE) return;
    const auto sotto = campata(pagina, intestazione);
    if (!sotto) return;

    const testo::RigaTesto& linea = pagina.righe[riga];
    // Same limit as in righe_allineate, so the header's own row is left out: centre 200 and height
    // 12 give 206, and a centre must exceed that.
    const double soglia = linea.centro_y + 0.5 * altezza_riga(linea);
    std::vector<std::size_t> candidate;
    for (std::size_t j = 0; j < pagina.righe.size(); ++j) {
        if (testo::pagina_riga(pagina.righe[j]) == testo::pagina_riga(linea) &&
            pagina.righe[j].centro_y > soglia)
            candidate.push_back(j);
    }
    if (candidate.empty()) return;
    // The stop rules of the walk depend on meeting the rows from top to bottom, so index order is
    // not enough.
    ordina_righe_per_altezza(pagina.righe, candidate);

    const CandidatoRiferimento candidato{testo::testo_motivo("rif_etichetta"), CONFIDENZA_COLONNA,
                                         TIPO_FONDO, false};
    std::vector<bool> visitata(pagina.righe.size(), false);
    std::size_t visitate = 0;
    std::size_t trovate = 0;
    std::size_t vuote = 0;
    for (const std::size_t j : candidate) {
        if (visitata[j]) continue;
        // Counts lines, not rows, and is tested before a row is taken, so a row that starts at a
        // count of 160 is still read whole.
        if (visitate > RIGHE_VISITATE_MASSIME) return;
        const auto fila = righe_allineate(pagina.righe, j);
        for (const std::size_t m : fila) {
            // Rows can share a line, because each takes its tolerance from the line it starts
            // with; a shared line counts once, and the visti set in emetti_corsa stops a second
            // entity for the same record.
            if (!visitata[m]) ++visitate;
            visitata[m] = true;
        }
        bool con_numeri = false;
        for (const std::size_t m : fila) {
            if (m >= pagina.record.size()) continue;
            const auto& record = pagina.record[m];
            for (std::size_t r = 0; r < record.size(); ++r) {
                if (!cella(pagina, *record[r], *sotto)) continue;
                // Set by shape and place alone: a number that emetti_riferimento then refuses
                // still keeps the column going.
                con_numeri = true;
                emetti_riferimento(pagina, record, r, r + 1, candidato);
            }
        }
        // The column ends at its first row without a number (Total); before the first number
        // two rows may be blank.
        if (con_numeri) {
            if (++trovate >= FILE_TROVATE_MASSIME) return;
        } else if (trovate > 0 || vuote >= FILE_VUOTE_INIZIALI) {
            return;
        } else {
            ++vuote;
        }
    }
}

}  // namespace velocarta::riferimenti
