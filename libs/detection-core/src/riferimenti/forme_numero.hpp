#pragma once
// The shapes of reference numbers, read one reference token at a time: the token's core, the
// characters a reference may hold, dates, and the case-number shapes of the courts that are
// unmistakable enough to be taken without a label.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace velocarta::riferimenti {

enum class FormaCausa : std::uint8_t {
    altra = 0,     // an unmistakable case-number shape other than the Federal court's
    federale = 1,  // the Federal court's shape (4A_123/2020)
    nessuna = 2,
};

// The token without its edge quotes, brackets and punctuation, when what remains is made of
// ASCII letters, digits, "-", ".", "/", "_" and apostrophes between digits (1'234'567); a view
// into the text.
std::optional<std::string_view> nucleo_riferimento(std::string_view testo);

// Letters (also non-ASCII), digits, "-", ".", "/" and numeric characters from U+00B2 on, once
// the trailing ) , : ; are removed.
bool caratteri_riferimento(std::string_view testo);

// d.m.yyyy with "-", "." or "/" as separators: day 1-31, month 1-12, year 1000-2999.
bool e_data(std::string_view testo);

// 1-6 digits, a capital, "." and "UEB" or four digits (12345A.UEB, 1B.2020).
bool forma_ueb(std::string_view testo);

// The court case-number shape of a raw token, tried in a fixed order.
FormaCausa forma_causa(std::string_view testo);

void PrintTo(FormaCausa forma, std::ostream* os);

}  // namespace velocarta::riferimenti
