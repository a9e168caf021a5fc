#pragma once
// The `Metaspace` pre-tokenizer: blanks become the replacement character ("▁"), the piece gets one
// in front unless it already starts with it (prefix scheme "always", or the older
// add_prefix_space; with "first" only a piece that starts the text), and with `split` the piece is
// cut before every replacement character.
#include "tokenizer/campi_json.hpp"
#include "tokenizer/errore_tokenizer.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::tokenizer {

enum class Prefisso { sempre, primo_pezzo, mai };

struct Metaspace {
    std::string sostituto;
    Prefisso prefisso;
    bool dividi;
};

// `pre_tokenizer` of the file: null (no pre-tokenizer), a Metaspace, or a Sequence holding one.
std::expected<std::optional<Metaspace>, ErroreTokenizer> leggi_pre_tokenizer(
    const Json& pre_tokenizer);

// Calls `visita(std::string_view)` for each word of `testo` (already normalised); `all_inizio` says
// whether the piece starts at the beginning of the text that was encoded.
template <typename Visita>
void pre_tokenizza(const std::optional<Metaspace>& metaspace, std::string_view testo,
                   bool all_inizio, std::string& scratch, Visita&& visita) {
    if (testo.empty()) return;
    if (!metaspace) {
        visita(testo);
        return;
    }
    scratch.clear();
    for (const char carattere : testo) {
        if (carattere == ' ')
            scratch += metaspace->sostituto;
        else
            scratch += carattere;
    }
    const bool prefisso = metaspace->prefisso == Prefisso::sempre ||
                          (metaspace->prefisso == Prefisso::primo_pezzo && all_inizio);
    if (prefisso && !std::string_view(scratch).starts_with(metaspace->sostituto))
        scratch.insert(0, metaspace->sostituto);
    const std::string_view intero = scratch;
    if (!metaspace->dividi) {
        visita(intero);
        return;
    }
    std::size_t inizio = 0;
    for (std::size_t pos = intero.find(metaspace->sostituto, 1); pos != std::string_view::npos;
         pos = intero.find(metaspace->sostituto, pos + metaspace->sostituto.size())) {
        visita(intero.substr(inizio, pos - inizio));
        inizio = pos;
    }
    visita(intero.substr(inizio));
}

}  // namespace velocarta::tokenizer
