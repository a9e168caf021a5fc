#pragma once
// Where a label's value is in a form or a table: the neighbouring line in the same column, above
// or below, and the line that continues a line to the right at the same height.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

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

}  // namespace velocarta::testo
