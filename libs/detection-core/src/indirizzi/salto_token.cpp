#include "indirizzi/salto_token.hpp"

#include <algorithm>

namespace velocarta::indirizzi {

bool salto_tra_token(Parole parole, Token token, std::size_t a, std::size_t b) {
    if (a >= token.size() || b >= token.size()) return false;
    const std::size_t pa = token[a].indice_parola;
    const std::size_t pb = token[b].indice_parola;
    if (pa == pb || pa >= parole.size() || pb >= parole.size()) return false;
    const auto& sinistra = parole[pa]->riquadro;
    const auto& destra = parole[pb]->riquadro;
    const double alta = std::max(testo::altezza(sinistra), testo::altezza(destra));
    return destra.x0 - sinistra.x1 > 1.2 * alta;
}

}  // namespace velocarta::indirizzi
