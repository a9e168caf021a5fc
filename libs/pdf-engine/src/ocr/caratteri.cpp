#include "ocr/caratteri.hpp"

#include "testo/unicode.hpp"

namespace velocarta::ocr {

bool e_alfanumerico(char32_t carattere) {
    if (carattere < 0x80) {
        return (carattere >= '0' && carattere <= '9') || (carattere >= 'a' && carattere <= 'z') ||
               (carattere >= 'A' && carattere <= 'Z');
    }
    return testo::e_alfabetico(carattere) || testo::e_numerico(carattere);
}

bool contiene_alfanumerico(std::string_view testo) {
    for (std::size_t pos = 0; pos < testo.size();) {
        if (e_alfanumerico(testo::prossimo_carattere(testo, pos))) return true;
    }
    return false;
}

std::size_t conta_alfanumerici(std::string_view testo) {
    std::size_t conta = 0;
    for (std::size_t pos = 0; pos < testo.size();) {
        if (e_alfanumerico(testo::prossimo_carattere(testo, pos))) ++conta;
    }
    return conta;
}

std::size_t conta_cifre_ascii(std::string_view testo) {
    std::size_t conta = 0;
    for (const char c : testo) {
        if (c >= '0' && c <= '9') ++conta;
    }
    return conta;
}

std::string chiave_parola(std::string_view testo) {
    std::string chiave;
    chiave.reserve(testo.size());
    for (std::size_t pos = 0; pos < testo.size();) {
        const char32_t c = testo::prossimo_carattere(testo, pos);
        if (e_alfanumerico(c)) testo::aggiungi_minuscolo(chiave, c);
    }
    return chiave;
}

}  // namespace velocarta::ocr
