#pragma once
// Reading PDFium's UTF-16LE strings: ask for the length, fetch into a buffer of that length,
// decode. A buffer that does not decode (odd byte length, lone surrogate) is no text.
#include <functional>
#include <optional>
#include <string>

#include "pdfium/pdfium_api.hpp"

namespace velocarta::estrazione_parole {

// A PDFium getter whose lengths count bytes, the terminator included: called with no buffer it
// answers the length it needs.
using ByteLengthGetter =
    std::function<unsigned long(pdf::api::FPDF_WCHAR* buffer, unsigned long length)>;

// The string as PDFium reports it: its byte length, and its text when it decodes.
struct PdfiumString {
    unsigned long reported_bytes = 0;
    std::optional<std::string> text;
};

PdfiumString read_byte_length_string(const ByteLengthGetter& getter);

}  // namespace velocarta::estrazione_parole
