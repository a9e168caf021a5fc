#pragma once
// File names carry the very data the documents are cleaned of. When the file-name box is on,
// every item of personal data in a name the batch shows or writes is replaced by a placeholder
// of its kind in the interface language ("[Nome]", "[IBAN]"). Two sources find it: the texts of
// the document's own findings (the file-name terms) and detectors of the cleaning's own for
// numbers, IBANs, company numbers, plates and e-mail addresses written in the name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "blocco/modelli_termini.hpp"
#include "review/review_decisions.hpp"

namespace velocarta::blocco {

struct RisultatoPulizia {
    std::string nome;
    bool changed = false;  // at least one range was replaced
    // Something was replaced and, placeholders aside, no letter or digit is left: the name was
    // nothing but personal data, and its owner shows a generic name instead.
    bool only_data = false;
};

// The placeholder of a file-name class (0 to 10; others count as 10, "other data") in the
// language of the index (0 it, 1 de, 2 fr, 3 en and every other language).
std::string_view segnaposto_nome_file(std::uint8_t classe, std::uint8_t lingua);

// Cleans a stem (without its extension) of the terms' texts and of the data the detectors find.
// Nothing fails: an empty name gives an empty result with both flags false.
RisultatoPulizia anonymise_file_name(std::string_view nome,
                                     const std::vector<review::TermineNome>& termini,
                                     std::uint8_t lingua);
// The same with the terms' patterns made once, for many names cleaned with the same terms.
RisultatoPulizia anonymise_file_name(std::string_view nome, const ModelliTermini& modelli,
                                     std::uint8_t lingua);

}  // namespace velocarta::blocco
