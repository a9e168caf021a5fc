#pragma once
// Words that OCR glued together on Swiss documents: a postcode and a word joined by a table
// rule or a comma (Bern|3000, 3000;Bern), a postcode glued to a locality (8000Zürich).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::ocr {

struct ParteParola {
    std::string testo;
    // The share of the word's box this part takes, in characters (a dropped separator counts).
    std::size_t caratteri = 0;
};

// One part, or two when the word is glued; the parts' counts share out the word's box.
std::vector<ParteParola> dividi_parola_incollata(std::string_view testo);

}  // namespace velocarta::ocr
