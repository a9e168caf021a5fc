#pragma once
// PDF reals as the raster writer prints them: a 32-bit float written as an integer when it is
// integral, otherwise as a plain decimal (never an exponent) with the fewest digits that read
// back as the same float.
#include <string>

namespace velocarta::esportazione {

// Appends the text of a finite value.
void aggiungi_reale(std::string& testo, float valore);

}  // namespace velocarta::esportazione
