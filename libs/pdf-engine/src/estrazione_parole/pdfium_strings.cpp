/*
 * Fetches a string by calling one getter twice, first for its length and then for its units, and
 * turns it into UTF-8.
 */
#include "estrazione_parole/pdfium_strings.hpp"

#include <algorithm>
#include <vector>

#include "estrazione_parole/char_codes.hpp"

namespace velocarta::estrazione_parole {

PdfiumString read_byte_length_string(const ByteLengthGetter& getter) {
    PdfiumString result;
    result.reported_bytes = getter(nullptr, 0);
    if (result.reported_bytes == 0) return result;
    if (result.reported_bytes % 2 != 0) return result;
    std::vector<pdf::api::FPDF_WCHAR> buffer(result.reported_bytes / 2);
    // The second answer is capped at the buffer's size: 8 bytes reported and 12 answered still
    // leave 4 units.
    const unsigned long written =
        std::min(getter(buffer.data(), result.reported_bytes), result.reported_bytes);
    // An odd count of bytes cannot be UTF-16.
    if (written % 2 != 0) return result;
    buffer.resize(written / 2);
    const auto codes = decode_utf16(buffer);
    if (codes) result.text = utf8_of_codes(*codes);
    return result;
}

}  // namespace velocarta::estrazione_parole
