/*
 * Classifies text by characters or by bytes. The letter and digit loops have no increment of their
 * own, because prossimo_carattere moves the position on. ASCII digits need no decoding: no byte of
 * a multi-byte UTF-8 character lies between '0' and '9'.
 */
#include "ocr/caratteri.hpp"

#include "testo/unicode.hpp"

namespace velocarta::ocr {

bool contiene_alfanumerico(std::string_view testo) {
    for (std::size_t pos = 0; pos < testo.size();) {
        if (testo::e_alfanumerico(testo::prossimo_carattere(testo, pos))) return true;
    }
    return false;
}

std::size_t conta_alfanumerici(std::string_view testo) {
    std::size_t conta = 0;
    for (std::size_t pos = 0; pos < testo.size();) {
        if (testo::e_alfanumerico(testo::prossimo_carattere(testo, pos))) ++conta;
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

}  // namespace velocarta::ocr
