#include "tokenizer/tokenizer.hpp"

#include "tokenizer/espressione_regolare.hpp"

#include <optional>

namespace velocarta::tokenizer {

namespace {

constexpr std::string_view MODELLO_PAROLA =
    "[\\p{L}\\p{N}_]+(?:[-_][\\p{L}\\p{N}_]+)*|[^\\s\\x1c-\\x1f]";
constexpr std::string_view MODELLO_RISERVA = "\\S+";

// Compiled at first use and shared by every thread; searches only read it.
const std::optional<EspressioneRegolare>& espressione_parola() {
    static const std::optional<EspressioneRegolare> compilata = [] {
        std::optional<EspressioneRegolare> risultato;
        if (auto principale = EspressioneRegolare::compila(MODELLO_PAROLA)) {
            risultato.emplace(std::move(*principale));
        } else if (auto riserva = EspressioneRegolare::compila(MODELLO_RISERVA)) {
            risultato.emplace(std::move(*riserva));
        }
        return risultato;
    }();
    return compilata;
}

std::size_t caratteri_tra(std::string_view testo, std::size_t da, std::size_t a) {
    std::size_t conteggio = 0;
    for (std::size_t i = da; i < a; ++i)
        if ((static_cast<unsigned char>(testo[i]) & 0xC0) != 0x80) ++conteggio;
    return conteggio;
}

}  // namespace

std::vector<ParolaModello> parole_modello(std::string_view testo) {
    std::vector<ParolaModello> parole;
    const auto& espressione = espressione_parola();
    if (!espressione) return parole;
    std::size_t ultimo_byte = 0;
    std::size_t ultimo_carattere = 0;
    // Neither pattern can backtrack far (each alternative advances character by character), so the
    // retry limits never stop this search on any text; the words up to such a stop would be kept.
    per_ogni_corrispondenza(*espressione, testo, [&](Corrispondenza trovata) {
        const std::size_t inizio_carattere =
            ultimo_carattere + caratteri_tra(testo, ultimo_byte, trovata.inizio);
        const std::size_t fine_carattere =
            inizio_carattere + caratteri_tra(testo, trovata.inizio, trovata.fine);
        parole.push_back({trovata.inizio, trovata.fine, inizio_carattere, fine_carattere});
        ultimo_byte = trovata.fine;
        ultimo_carattere = fine_carattere;
    });
    return parole;
}

}  // namespace velocarta::tokenizer
