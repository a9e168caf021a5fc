/*
 * Reduces a page's lines to one pitch: the iterator yields a distance for each line that has a
 * lower aligned successor, and passo_righe drains it and takes the median, so a few wide gaps
 * between blocks do not set the result.
 */
#include "passaggi/passo_righe.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velocarta::passaggi {

double bordo_sinistro(const testo::RigaTesto& riga) {
    if (riga.parole.empty()) return 0.0;
    double x0 = riga.parole.front()->riquadro.x0;
    for (const auto* parola : riga.parole) x0 = testo::minimo(x0, parola->riquadro.x0);
    return x0;
}

std::optional<double> PassiRigheAllineate::prossimo() {
    while (corrente_ < righe_.size()) {
        // Advanced before the search, so a line that yields nothing is not tried again and the
        // next call resumes behind it.
        const std::size_t a = corrente_++;
        const double bordo = bordo_sinistro(righe_[a]);
        for (std::size_t b = a + 1; b < righe_.size(); ++b) {
            if (std::abs(bordo_sinistro(righe_[b]) - bordo) > tolleranza_allineamento) continue;
            const double d = righe_[b].centro_y - righe_[a].centro_y;
            if (d > 0.0) return d;
            break;  // the first aligned line lies level or higher: this line yields nothing
        }
    }
    return std::nullopt;
}

std::optional<double> passo_righe(std::span<const testo::RigaTesto> righe) {
    std::vector<double> passi;
    auto passi_righe = passi_righe_allineate(righe);
    while (const auto passo = passi_righe.prossimo()) passi.push_back(*passo);
    if (passi.empty()) return std::nullopt;
    // Pitches 12, 13, 14 and 40 give index (4 - 1) / 2 = 1, hence 13, a distance that really
    // occurs.
    const auto mezzo = passi.begin() + static_cast<std::ptrdiff_t>((passi.size() - 1) / 2);
    std::nth_element(passi.begin(), mezzo, passi.end());
    return *mezzo;
}

}  // namespace velocarta::passaggi
