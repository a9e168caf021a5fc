#pragma once
// What the rules of one page walk share: the page's lines and entities, the strong localities
// found so far, the column marks of the pre-pass, and for the line in hand its tokens, postcode
// anchors and the flags its rules set for the later ones.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "indirizzi/ancore_npa.hpp"
#include "indirizzi/emissione.hpp"
#include "indirizzi/lettori_localita.hpp"
#include "testo/entita.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::indirizzi {

// The cell to the left of a line (cella_a_sinistra) and the street it holds (posizione_npa_riga).
struct CellaSinistra {
    std::optional<std::size_t> cella;
    std::optional<PosizioneRiga> via;
};

struct PaginaIndirizzi {
    PaginaIndirizzi(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                    std::vector<testo::Entita>& entita);

    std::span<const testo::RigaTesto> righe;
    // The lines' neighbours (in the column, beside, the cell to the left), asked of many lines.
    testo::GeometriaRighe geometria;
    std::vector<testo::Entita>& entita;
    // The same list with the index of its address entities' boxes, through which the rules add.
    IndirizziEmessi emessi;
    // Each line's tokens and its postcode anchors (npa_nel_registro), read once for the page.
    testo::TokenRighe token;
    std::vector<std::vector<AncoraNpa>> ancore;
    // Localities taken with a strong anchor, for the repetition rule after the walk.
    std::vector<LocalitaForte> localita_forti;
    // For each line, the line above it that ended with ", in" or ", à" (its place is here).
    std::vector<std::optional<std::size_t>> segni_colonna;
    // Each line's left cell, read when first asked: the table rules ask it of every row of the
    // page for each postcode line, and finding it searches the whole page.
    std::vector<std::optional<CellaSinistra>> celle_sinistre;
};

struct RigaIndirizzi {
    std::size_t indice = 0;
    Parole parole;
    Token token;
    // The line's anchors with the one the year rescue may add.
    std::vector<AncoraNpa> ancore;
    // The line yielded a street: the line above and later cell rules of this line are not asked.
    bool via = false;
    // The lone postcode cell took the street to its left: the line above is not asked.
    bool senza_riga_sopra = false;
    // The postcode that closes the line had its locality emitted in the next cell or line.
    bool localita_fine_riga = false;

    bool ancora_su(std::size_t posizione) const {
        for (const auto& ancora : ancore) {
            if (ancora.token == posizione) return true;
        }
        return false;
    }
};

// The postcode and table rules of one line (postcode at the start or the end of the line).
void via_cella_sinistra(PaginaIndirizzi& pagina, RigaIndirizzi& riga);
void npa_fine_riga(PaginaIndirizzi& pagina, RigaIndirizzi& riga);
// The street on the line above a postcode line.
void riga_sopra_npa(PaginaIndirizzi& pagina, const RigaIndirizzi& riga, double passo_righe);

// The rules that need no postcode, and the repeated localities after the walk.
void localita_dopo_domicilio(PaginaIndirizzi& pagina, const RigaIndirizzi& riga);
void vie_lessico(PaginaIndirizzi& pagina, const RigaIndirizzi& riga);
void vie_ancorate(PaginaIndirizzi& pagina, const RigaIndirizzi& riga);
void caselle_postali(PaginaIndirizzi& pagina, const RigaIndirizzi& riga);
void localita_ripetute(PaginaIndirizzi& pagina);

}  // namespace velocarta::indirizzi
