/*
 * Chooses which entity of a list a finding merges into and builds its replacement. Callers collect
 * the matching indexes, choose_target picks among them by wins_as_target, entities_beside gives
 * the neighbours whose area must not be added again, and rebuild_with_boxes makes the new entity.
 * The indexes hold only while the list keeps its order.
 */
#include "merging/merge_target.hpp"

#include "merging/box_algebra.hpp"

namespace velocarta::merging {

double summed_area(const testo::Entita& entity) {
    return summed_area(std::span<const DocumentRect>(entity.rects));
}

bool same_kind_and_page(const testo::Entita& a, const testo::Entita& b) {
    return a.kind == b.kind && a.page == b.page;
}

bool wins_as_target(const testo::Entita& a, const testo::Entita& b) {
    const double area_a = summed_area(a);
    const double area_b = summed_area(b);
    // Areas are compared exactly. On a complete tie the result is false both ways, so
    // choose_target keeps the earlier candidate.
    if (area_a != area_b) return area_a > area_b;
    if (a.text != b.text) return a.text < b.text;
    return a.normalized_value < b.normalized_value;
}

std::size_t choose_target(const std::vector<testo::Entita>& list,
                          const std::vector<std::size_t>& candidates) {
    // The candidates must not be empty: front() has no defined result then.
    std::size_t target = candidates.front();
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (wins_as_target(list[candidates[i]], list[target])) target = candidates[i];
    }
    return target;
}

std::vector<std::size_t> entities_beside(const std::vector<testo::Entita>& list, std::size_t target,
                                         const testo::Entita& finding) {
    std::vector<std::size_t> accanto;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i != target && same_kind_and_page(list[i], finding)) accanto.push_back(i);
    }
    return accanto;
}

testo::Entita rebuild_with_boxes(const testo::Entita& entity,
                                 std::vector<testo::DocumentRect> boxes) {
    testo::Entita nuova = testo::nuova_entita(
        entity.kind, entity.page, std::move(boxes), entity.text, entity.normalized_value,
        entity.rule_code, entity.reason, entity.confidence, entity.visible);
    // The flag is not among the arguments above, so it is copied separately; without this the
    // rebuilt entity would not carry over the old one's value.
    nuova.needs_confirmation = entity.needs_confirmation;
    return nuova;
}

}  // namespace velocarta::merging
