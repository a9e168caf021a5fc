#include "esportazione/numero_pdf.hpp"

#include <charconv>
#include <cstdio>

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

void aggiungi_intero(std::string& testo, std::uint64_t valore) {
    char cifre[24];
    const int n =
        std::snprintf(cifre, sizeof cifre, "%llu", static_cast<unsigned long long>(valore));
    testo.append(cifre, static_cast<std::size_t>(n));
}

void aggiungi_coda(std::string& testo, std::span<const std::uint64_t> posizioni,
                   std::uint64_t tabella) {
    const std::size_t oggetti = posizioni.size() + 1;
    testo += "xref\n0 ";
    aggiungi_intero(testo, oggetti);
    testo += "\n0000000000 65535 f \n";
    for (const auto posizione : posizioni) {
        char riga[24];
        std::snprintf(riga, sizeof riga, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(posizione));
        testo += riga;
    }
    testo += "trailer\n<< /Size ";
    aggiungi_intero(testo, oggetti);
    testo += " /Root 1 0 R >>\nstartxref\n";
    aggiungi_intero(testo, tabella);
    testo += "\n%%EOF\n";
}

}  // namespace velocarta::esportazione
