#include "merging/group_page_entities.hpp"

#include "merging/box_algebra.hpp"
#include "merging/merge_target.hpp"
#include "merging/text_match.hpp"

namespace velocarta::merging {
namespace {

// A box this much under the target adds only its slivers outside it.
constexpr double SOTTO_IL_BERSAGLIO = 0.95;
// A box this much under another entity of its kind belongs there: only its slivers count.
constexpr double SOTTO_UN_ALTRO = 0.5;

// The boxes the finding brings to the target.
std::vector<DocumentRect> riquadri_nuovi(const std::vector<testo::Entita>& list, std::size_t target,
                                         const testo::Entita& finding) {
    const testo::Entita& bersaglio = list[target];
    const auto accanto = entities_beside(list, target, finding);
    std::vector<DocumentRect> da_togliere = bersaglio.rects;
    for (const auto i : accanto) {
        da_togliere.insert(da_togliere.end(), list[i].rects.begin(), list[i].rects.end());
    }
    std::vector<DocumentRect> nuovi;
    for (const auto& r : finding.rects) {
        const double a = area(r);
        if (a <= 0) continue;
        bool sotto = covered_area(r, bersaglio.rects) >= SOTTO_IL_BERSAGLIO * a;
        for (std::size_t k = 0; !sotto && k < accanto.size(); ++k) {
            sotto = covered_area(r, list[accanto[k]].rects) >= SOTTO_UN_ALTRO * a;
        }
        if (sotto) {
            const auto parti = uncovered_parts(r, da_togliere);
            nuovi.insert(nuovi.end(), parti.begin(), parti.end());
        } else {
            nuovi.push_back(r);
        }
    }
    return nuovi;
}

}  // namespace

void group_page_entities(std::vector<testo::Entita>& list, std::vector<testo::Entita> batch) {
    std::vector<std::size_t> candidati;
    for (auto& finding : batch) {
        candidati.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The cheap test of kind, page and boxes first: most entities fail it.
            if (entities_overlap(list[i], finding) && texts_match(list[i], finding)) {
                candidati.push_back(i);
            }
        }
        if (candidati.empty()) {
            list.push_back(std::move(finding));
            continue;
        }
        const std::size_t target = choose_target(list, candidati);
        auto nuovi = riquadri_nuovi(list, target, finding);
        if (nuovi.empty()) continue;  // nothing new: the target stays as it was
        std::vector<DocumentRect> riquadri = list[target].rects;
        riquadri.insert(riquadri.end(), nuovi.begin(), nuovi.end());
        list[target] = rebuild_with_boxes(list[target], std::move(riquadri));
    }
}

}  // namespace velocarta::merging
