/*
 * Pins the Italian messages for the two OCR errors: a fixed prefix, a colon, then the detail
 * exactly as it was passed in.
 */
#include "ocr/errore_ocr.hpp"

#include <gtest/gtest.h>

namespace velocarta::ocr {
namespace {

TEST(ErroreOcr, MessaggiInItaliano) {
    EXPECT_EQ(messaggio(ocr_non_disponibile("dati delle lingue mancanti: ita", {"ita"})),
              "OCR non disponibile: dati delle lingue mancanti: ita");
    EXPECT_EQ(messaggio(ocr_fallito("uscita senza intestazione TSV")),
              "OCR fallito: uscita senza intestazione TSV");
}

}  // namespace
}  // namespace velocarta::ocr
