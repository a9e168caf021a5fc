#pragma once
// Numbers and the end of the file as the program's own PDF writers print them. A real is a
// 32-bit float written as an integer when it is integral, otherwise as a plain decimal (never an
// exponent) with the fewest digits that read back as the same float.
#include <cstdint>
#include <span>
#include <string>

namespace velocarta::esportazione {

// Appends the text of a finite value.
void aggiungi_reale(std::string& testo, float valore);

void aggiungi_intero(std::string& testo, std::uint64_t valore);

// The end of a file whose objects 1 to n start at `posizioni`: the classic cross-reference table
// of objects 0 to n starting at byte `tabella`, the trailer << /Size n+1 /Root 1 0 R >>,
// startxref and %%EOF.
void aggiungi_coda(std::string& testo, std::span<const std::uint64_t> posizioni,
                   std::uint64_t tabella);

}  // namespace velocarta::esportazione
