#include "testo/indice_riquadri.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace velocarta::testo {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool si_toccano(const DocumentRect& a, const DocumentRect& b) {
    return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0;
}

bool finito(const DocumentRect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// Every box that meets the region is found once and no other, whatever the boxes: corners in
// either order, points, one box over everything; a box with a side that is not finite is always
// offered, and so is every box to a region with a NaN side.
TEST(IndiceRiquadriTest, FindsEveryBoxThatMeetsTheRegion) {
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> posizione(-50, 650);
    std::uniform_real_distribution<double> lato(-10, 30);
    std::vector<DocumentRect> riquadri;
    for (int i = 0; i < 3000; ++i) {
        const double x = posizione(caso);
        const double y = posizione(caso);
        riquadri.push_back({x, y, x + lato(caso), y + lato(caso)});
    }
    riquadri.push_back({0, 0, 600, 600});
    riquadri.push_back({5, 5, 5, 5});
    riquadri.push_back({NaN, 0, 1, 1});
    riquadri.push_back({-INF, 10, INF, 11});
    const IndiceRiquadri indice(riquadri);

    std::vector<DocumentRect> regioni{{NaN, 0, 10, 10}, {700, 700, 800, 800}, {5, 5, 5, 5}};
    for (int i = 0; i < 300; ++i) {
        const double x = posizione(caso);
        const double y = posizione(caso);
        regioni.push_back({x, y, x + 4 * std::abs(lato(caso)), y + std::abs(lato(caso))});
    }
    for (const auto& regione : regioni) {
        std::vector<std::uint32_t> trovati;
        indice.incontrati(regione, trovati);
        const std::set<std::uint32_t> insieme(trovati.begin(), trovati.end());
        EXPECT_EQ(insieme.size(), trovati.size()) << "an item found twice";
        for (std::uint32_t i = 0; i < riquadri.size(); ++i) {
            const bool atteso = !finito(riquadri[i]) || std::isnan(regione.x0) ||
                                si_toccano(ordinato(riquadri[i]), regione);
            EXPECT_EQ(insieme.contains(i), atteso) << "box " << i;
        }
    }
}

TEST(IndiceRiquadriTest, NoBoxesFindNothing) {
    const IndiceRiquadri vuoto(std::vector<DocumentRect>{});
    std::vector<std::uint32_t> trovati;
    vuoto.incontrati({0, 0, 10, 10}, trovati);
    EXPECT_TRUE(trovati.empty());
}

// Boxes added one by one are found as a walk over all of them finds them, after every step.
TEST(IndiceRiquadriCrescente, FindsEveryBoxAddedSoFar) {
    std::mt19937 caso(4);
    std::uniform_real_distribution<double> posizione(0, 300);
    IndiceRiquadriCrescente indice;
    std::vector<DocumentRect> riquadri;
    for (std::uint32_t i = 0; i < 700; ++i) {
        const double x = posizione(caso);
        const double y = posizione(caso);
        riquadri.push_back({x, y, x + 8, y + 5});
        indice.aggiungi(riquadri.back(), i / 2);  // two boxes a number
        const DocumentRect regione{posizione(caso), posizione(caso), 0, 0};
        const DocumentRect ordinata =
            ordinato({regione.x0, regione.y0, regione.x0 + 40, regione.y0 + 20});
        std::vector<std::uint32_t> trovati;
        indice.incontrati(ordinata, trovati);
        std::multiset<std::uint32_t> attesi;
        for (std::uint32_t k = 0; k < riquadri.size(); ++k) {
            if (si_toccano(riquadri[k], ordinata)) attesi.insert(k / 2);
        }
        EXPECT_EQ(std::multiset<std::uint32_t>(trovati.begin(), trovati.end()), attesi) << i;
    }
}

}  // namespace
}  // namespace velocarta::testo
