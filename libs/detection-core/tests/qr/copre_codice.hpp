#pragma once
// The check every QR test makes of a found box, on an image or on a rendered PDF page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "testo/rettangolo.hpp"

namespace velocarta::qr::prova {

// The box covers the drawn code and is no more than its margin and a module larger on any side.
inline void copre_il_codice(const testo::DocumentRect& box, const testo::DocumentRect& codice,
                            double modulo, const std::string& dove) {
    const double lato = std::max(codice.x1 - codice.x0, codice.y1 - codice.y0);
    const double margine = 0.03 * lato + 1.0 + modulo;
    EXPECT_LE(box.x0, codice.x0 + modulo) << dove;
    EXPECT_LE(box.y0, codice.y0 + modulo) << dove;
    EXPECT_GE(box.x1, codice.x1 - modulo) << dove;
    EXPECT_GE(box.y1, codice.y1 - modulo) << dove;
    EXPECT_GE(box.x0, codice.x0 - margine) << dove;
    EXPECT_GE(box.y0, codice.y0 - margine) << dove;
    EXPECT_LE(box.x1, codice.x1 + margine) << dove;
    EXPECT_LE(box.y1, codice.y1 + margine) << dove;
}

}  // namespace velocarta::qr::prova
