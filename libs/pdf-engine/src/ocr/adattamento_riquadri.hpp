#pragma once
// Fitting a word box to the ink around it. Tesseract's LSTM engine gives tight word boxes that
// often miss the tops of capitals and accents, descenders, a last letter taken for noise or a
// hyphen; a black box drawn from them would leave traces. Boxes only grow, never into the
// neighbouring words of their line and never without bound.
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "ocr/vista_grigia.hpp"
#include "testo/indice_riquadri.hpp"

namespace velocarta::ocr {

// Pixels of the page image, y downwards; fractional for re-read words.
struct Riquadro {
    double sinistra = 0;
    double alto = 0;
    double larghezza = 0;
    double altezza = 0;
    friend bool operator==(const Riquadro&, const Riquadro&) = default;
};

// Its right and bottom edges.
inline double destra(const Riquadro& r) {
    return r.sinistra + r.larghezza;
}
inline double basso(const Riquadro& r) {
    return r.alto + r.altezza;
}

inline void PrintTo(const Riquadro& r, std::ostream* os) {
    *os << "(" << r.sinistra << ", " << r.alto << ", " << r.larghezza << " x " << r.altezza << ")";
}

// Vertical overlap of at least half the smaller height.
bool stessa_linea(const Riquadro& a, const Riquadro& b);

struct SogliaInchiostro {
    bool inchiostro = false;
    std::uint8_t soglia = 0;  // a pixel strictly below it is ink
};

// Ink when the 95th-percentile grey of the box exceeds its 5th percentile by at least 40;
// the threshold lies `fattore` of that contrast below the paper level.
SogliaInchiostro soglia_inchiostro(const VistaGrigia& immagine, const Riquadro& riquadro,
                                   double fattore);

// The word boxes of a page image with an index by height, so the boxes on one box's line are
// found without a walk over every box of the page.
class LineeRiquadri {
  public:
    explicit LineeRiquadri(std::span<const Riquadro> riquadri);
    std::span<const Riquadro> riquadri() const { return riquadri_; }
    // The ascending positions of the boxes that stand on the line of `riquadro` (stessa_linea).
    void sulla_linea(const Riquadro& riquadro, std::vector<std::size_t>& posizioni) const;

  private:
    std::span<const Riquadro> riquadri_;
    testo::IndiceRiquadri indice_;
};

// Widens the box over adjacent ink, across the gaps inside a word but not across a word space,
// and never past the neighbours of its line among the boxes of `linee` (where it stands at
// `posizione`).
Riquadro estendi_orizzontale(const VistaGrigia& immagine, const LineeRiquadri& linee,
                             std::size_t posizione, const Riquadro& riquadro);

// Lengthens the box over inked rows above and below, by at most a quarter of its height.
Riquadro adatta_verticale(const VistaGrigia& immagine, const Riquadro& riquadro);

}  // namespace velocarta::ocr
