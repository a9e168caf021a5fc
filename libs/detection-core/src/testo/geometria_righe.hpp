#pragma once
// Where a label's value is in a form or a table: the neighbouring line in the same column, above
// or below, and the line that continues a line to the right at the same height.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "testo/indice_riquadri.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::testo {

// The page of a line's first word; 0 for a line without words.
std::uint32_t pagina_riga(const RigaTesto& riga);
// The union of the line's word boxes; a zero box for a line without words.
DocumentRect riquadro_riga(const RigaTesto& riga);

// Tokens a (left) and b (right) of a line lie in page words more than `altezze` times the taller
// word's height apart. Tokens of one page word never do, nor a token naming a word that is not
// in `parole`.
bool parole_staccate(std::span<const ParolaPagina* const> parole, const TokenParola& a,
                     const TokenParola& b, double altezze);

enum class Direzione { sopra, sotto };

// The nearest line of the same page in the same column: its mean centre between 0.4 and 2.5
// times the taller height away in the given direction, its left edge within 3 times it.
std::optional<std::size_t> colonna_tabella(std::span<const RigaTesto> righe, std::size_t indice,
                                           Direzione direzione);

// What stessa_altezza needs of the current line.
struct ContestoRiga {
    std::size_t indice = 0;
    const RigaTesto* riga = nullptr;
    const ParolaPagina* ultima = nullptr;  // the line's last word
    double destra = 0.0;                   // the largest x1 of its words
};

// The candidate starts at or right of the line's right edge, on its page, at the height of its
// last word, and holds a letter or a digit.
bool stessa_altezza(const ContestoRiga& contesto, std::size_t indice_candidata,
                    const RigaTesto& candidata);

// The nearest line to the right at the same height (smallest left edge, lower index on a tie).
std::optional<std::size_t> righe_stessa_altezza(std::span<const RigaTesto> righe,
                                                std::size_t indice);

// colonna_tabella, righe_stessa_altezza and the cell to the left for many lines of one page. A
// detector asks them of line after line, and each walks over every line of the page, so a page of
// many lines cost their square; here the lines' positions are indexed once (n log n) and each
// question looks only at the lines near the answer. The answers are those of the walks, which stay
// as their plain definition.
class GeometriaRighe {
  public:
    // The lines must outlive the object; they are not copied.
    explicit GeometriaRighe(std::span<const RigaTesto> righe);

    std::span<const RigaTesto> righe() const { return righe_; }
    std::optional<std::size_t> colonna(std::size_t indice, Direzione direzione) const;
    std::optional<std::size_t> stessa_altezza(std::size_t indice) const;
    // The line of the same page that ends left of line `indice` on its row (the cell to its
    // left, as the address rules' cella_a_sinistra finds it): its words' right edge at most the
    // line's left edge, its centre within half the line's tallest word; the one reaching
    // furthest right, the later one on a tie.
    std::optional<std::size_t> a_sinistra(std::size_t indice) const;

  private:
    struct Riga {
        std::uint32_t pagina = 0;
        double centro = 0.0;           // the line's centro_y
        double sinistra = INFINITY;    // smallest x0 of its words
        double altezza_massima = 0.0;  // tallest word
        double destra = -INFINITY;     // largest x1 of its words
    };
    std::span<const RigaTesto> righe_;
    std::vector<Riga> misure_;
    std::vector<std::size_t> con_parole_;  // the lines with words, as items of the two below
    IndiceRiquadri punti_colonna_;         // each line's (sinistra, centro)
    IndiceRiquadri aree_colonna_;          // the reach of each line's own height around that point
    IndiceRiquadri punti_prima_;           // each line's first word: (x0, centre)
    IndiceRiquadri fasce_prima_;           // the same with half its height above and below
    IndiceRiquadri punti_destra_;          // each line with words: (destra, centre)
};

}  // namespace velocarta::testo
