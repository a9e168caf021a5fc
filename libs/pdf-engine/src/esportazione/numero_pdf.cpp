#include "esportazione/numero_pdf.hpp"

#include <charconv>

namespace velocarta::esportazione {

void aggiungi_reale(std::string& testo, float valore) {
    // Fixed notation without a precision is the shortest text that reads back as the same float,
    // and integral values come out without a decimal point; FLT_MAX needs 39 digits and the
    // smallest subnormal 47 characters.
    char cifre[64];
    const auto fine =
        std::to_chars(cifre, cifre + sizeof cifre, valore, std::chars_format::fixed).ptr;
    testo.append(cifre, fine);
}

}  // namespace velocarta::esportazione
