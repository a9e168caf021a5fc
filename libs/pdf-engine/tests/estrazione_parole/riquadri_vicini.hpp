/*
 * Compares expected and actual boxes edge by edge and gives a test result that names the values
 * when they differ, for one box or for two lists in order.
 */
#pragma once
// Boxes compared to a hundredth of a point: PDFium's boxes come in single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "testo/rettangolo.hpp"

namespace velocarta::estrazione_parole::prova {

inline testing::AssertionResult vicino(const testo::DocumentRect& atteso,
                                       const testo::DocumentRect& effettivo) {
    const double scarti[] = {atteso.x0 - effettivo.x0, atteso.y0 - effettivo.y0,
                             atteso.x1 - effettivo.x1, atteso.y1 - effettivo.y1};
    for (const double scarto : scarti) {
        // Written as a negated "within" so that a NaN edge fails; a plain "greater than" would let
        // it pass.
        if (!(std::abs(scarto) <= 0.01)) {
            return testing::AssertionFailure() << "expected " << testing::PrintToString(atteso)
                                               << ", got " << testing::PrintToString(effettivo);
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult vicini(const std::vector<testo::DocumentRect>& attesi,
                                       const std::vector<testo::DocumentRect>& effettivi) {
    // Checked first, since the loop below indexes both lists by the length of the expected one.
    if (attesi.size() != effettivi.size()) {
        return testing::AssertionFailure() << "expected " << attesi.size() << " boxes, got "
                                           << testing::PrintToString(effettivi);
    }
    for (std::size_t i = 0; i < attesi.size(); ++i) {
        // The box's own message is kept and its position in the list added.
        if (auto esito = vicino(attesi[i], effettivi[i]); !esito)
            return esito << " (box " << i << ")";
    }
    return testing::AssertionSuccess();
}

}  // namespace velocarta::estrazione_parole::prova
