#pragma once
// Which way text runs on the displayed page, and the frame it is read in. Text turned on the
// page (a payment slip printed across a figure, a stamp, a margin note, every line of a page
// shown a quarter turn round) is read in a frame of its own: the page turned so that the text
// runs to the right and its next line lies below. What is written for upright lines (lines,
// words written together, the extension of a bar to the next word) then holds for it as it
// stands, and the boxes found there are turned back.
#include <cstdint>
#include <ostream>

#include "testo/rettangolo.hpp"

namespace velocarta::testo {

// Upright text runs to the right; text turned a quarter clockwise runs down the page, a quarter
// counter-clockwise up it; upside-down text runs to the left.
enum class Verso : std::uint8_t { a_destra, in_giu, a_sinistra, in_su };

inline bool di_traverso(Verso verso) {
    return verso == Verso::in_giu || verso == Verso::in_su;
}

void PrintTo(Verso verso, std::ostream* os);

// The page of `larghezza` × `altezza` points (or any box from the origin that holds the boxes
// turned) seen so that text of `verso` runs to the right. The turn keeps boxes inside it and
// its width along the text is `lunghezza_riga`.
struct CorniceLettura {
    Verso verso = Verso::a_destra;
    double larghezza = 0;
    double altezza = 0;

    // From the displayed page into the frame, and back.
    DocumentRect dentro(const DocumentRect& r) const;
    DocumentRect fuori(const DocumentRect& r) const;
    double lunghezza_riga() const { return di_traverso(verso) ? altezza : larghezza; }
};

}  // namespace velocarta::testo
