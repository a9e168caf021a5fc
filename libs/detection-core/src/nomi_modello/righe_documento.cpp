/*
 * Reads a page in a chain of steps, each built from a result before it, and finds word sequences
 * in the normalised tokens that come last.
 */
#include "nomi_modello/righe_documento.hpp"

#include <algorithm>

#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi_modello {

namespace {

std::vector<std::vector<std::string>> normali(
    const std::vector<std::vector<testo::TokenParola>>& token) {
    std::vector<std::vector<std::string>> righe;
    righe.reserve(token.size());
    for (const auto& riga : token) {
        auto& forme = righe.emplace_back();
        forme.reserve(riga.size());
        // An empty form is kept, so indexes match those of the tokens.
        for (const auto& t : riga) forme.push_back(testo::minuscolo(testo::pulisci_bordi(t.testo)));
    }
    return righe;
}

}  // namespace

// The initialisers run in the order the members are declared, which must stay as it is, since each
// later one reads the member before it.
RighePagina::RighePagina(const std::vector<testo::ParolaPagina>& parole)
    : riparate(nomi::unisci_pezzi(parole)),
      righe(testo::costruisci_righe(riparate.parole())),
      token(testo::token_righe(righe)),
      token_normali(normali(token)) {}

bool parole_da(std::span<const std::string> token_normali, std::size_t posizione,
               std::span<const std::string> parole) {
    // Subtracting after the bounds test keeps a large posizione from overflowing a sum.
    if (parole.empty() || posizione > token_normali.size() ||
        token_normali.size() - posizione < parole.size())
        return false;
    return std::ranges::equal(token_normali.subspan(posizione, parole.size()), parole);
}

}  // namespace velocarta::nomi_modello
