#pragma once
// The stem of an output file: the batch export's file names, the preparation's "name changed"
// flag and the default name of the single-document export all come from here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "blocco/modelli_termini.hpp"
#include "review/review_decisions.hpp"

namespace velocarta::blocco {

// The language index of a `lingua` argument: exactly "it" 0, "de" 1, "fr" 2; anything else
// ("DE", "de-CH", "") 3, English.
std::uint8_t indice_lingua(std::string_view lingua);

// The generic name of a document whose own name cannot be shown: "Documento 007", "Dokument
// 1234", "Document 012" (the number zero-padded to at least three digits).
std::string nome_generico(std::uint64_t numero, std::uint8_t lingua);

struct NomeUscita {
    std::string stem;
    bool changed = false;  // personal data in the name was replaced
};

// The stem for the file name `nome` (its extension dropped). Not `clean`: the name's own stem,
// made safe. `clean` with `fallback` (the analysis failed, so the terms are not known): the
// generic name. `clean` alone: the stem cleaned of the terms and of the data the cleaning's own
// detectors find, made safe; the generic name when nothing but personal data was left.
NomeUscita export_output_name(std::string_view nome,
                              const std::vector<review::TermineNome>& termini, bool clean,
                              bool fallback, std::uint64_t numero, std::uint8_t lingua);
// The same with the terms' patterns made once, for many names cleaned with the same terms.
NomeUscita export_output_name(std::string_view nome, const ModelliTermini& modelli, bool clean,
                              bool fallback, std::uint64_t numero, std::uint8_t lingua);

}  // namespace velocarta::blocco
