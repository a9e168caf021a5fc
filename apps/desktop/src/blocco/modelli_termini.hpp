#pragma once
// The folded patterns of the file-name terms, made once for every name cleaned with the same
// terms: the batch view and the report clean each row's name with the terms of all rows, a few
// hundred terms for a few hundred names.
#include <cstdint>
#include <string>
#include <vector>

#include "blocco/piega_nome_file.hpp"
#include "review/review_decisions.hpp"

namespace velocarta::blocco {

// A term found in a name, with the position of its pattern among all patterns (terms in their
// order, then each term's patterns): among equal ranges the first found wins.
struct TermineTrovato {
    IntervalloNome intervallo;
    std::uint32_t ordine = 0;
};

class ModelliTermini {
  public:
    // Each term is looked for as a whole, by its words reversed (names, addresses, companies)
    // and by its single words (names), each in both umlaut spellings; patterns shorter than
    // their class allows are left out.
    explicit ModelliTermini(const std::vector<review::TermineNome>& termini);

    // Every occurrence, overlapping ones too, of every pattern in the folded name, mapped to the
    // name's characters; names, addresses, companies and other data only on word boundaries.
    void cerca(std::u32string_view nome, const NomePiegato& piegato,
               std::vector<TermineTrovato>& trovati) const;

    // Above every `ordine` of a found term: the detectors' findings come after them.
    std::uint32_t numero() const { return ordini_; }

  private:
    struct Modello {
        std::uint64_t chiave = 0;  // the first two characters: every pattern has three or more
        std::uint32_t inizio = 0;  // in testo_
        std::uint32_t lunghezza = 0;
        std::uint32_t ordine = 0;
        std::uint8_t classe = 0;
    };

    // Keeps the pattern when it is long enough.
    void aggiungi(std::u32string_view modello, std::uint8_t classe, std::size_t minimo);

    std::u32string testo_;          // the patterns one after the other
    std::vector<Modello> modelli_;  // by key, so a name position finds its candidates by bisection
    std::uint32_t ordini_ = 0;      // patterns made, a pattern made twice included
};

}  // namespace velocarta::blocco
