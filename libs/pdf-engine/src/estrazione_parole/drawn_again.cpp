#include "estrazione_parole/drawn_again.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "estrazione_parole/char_codes.hpp"
#include "testo/unicode.hpp"

namespace velocarta::estrazione_parole {

namespace {

// A copy's loose box centre lies less than this share of the smaller side from the original's,
// and less than this many points.
constexpr double SHARE_OF_SIDE = 0.5;
constexpr double MOST_POINTS = 1.0;

bool finite(const UserSpaceBox& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

bool overlap_with_area(const UserSpaceBox& a, const UserSpaceBox& b) {
    return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) &&
           std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

bool same_place(const UserSpaceBox& a, const UserSpaceBox& b) {
    const double side = std::min({a.x1 - a.x0, a.y1 - a.y0, b.x1 - b.x0, b.y1 - b.y0});
    if (!(side > 0)) return false;
    const double dx = std::abs((a.x0 + a.x1) - (b.x0 + b.x1)) / 2;
    const double dy = std::abs((a.y0 + a.y1) - (b.y0 + b.y1)) / 2;
    const double limit = std::min(SHARE_OF_SIDE * side, MOST_POINTS);
    return dx < limit && dy < limit;
}

}  // namespace

std::vector<std::size_t> chars_drawn_again(std::span<const PageChar> chars,
                                           const LooseBoxOf& loose_box, const OneGlyph& one_glyph) {
    // The characters with ink, by code and then from left to right: a character's ink can only
    // overlap that of the ones after it in this order that start before it ends. One integer key
    // holds both, the code above the left edge's single-precision bits in their order.
    const auto chiave = [](const PageChar& c) {
        auto bit = std::bit_cast<std::uint32_t>(static_cast<float>(c.tight_box.x0));
        bit = (bit & 0x80000000U) != 0 ? ~bit : bit | 0x80000000U;
        return (std::uint64_t{c.code} << 32) | bit;
    };
    std::vector<std::pair<std::uint64_t, std::size_t>> voci;
    voci.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const auto& c = chars[i];
        if (c.tight_ok && c.code != NO_CODE && finite(c.tight_box) &&
            c.tight_box.x1 > c.tight_box.x0 && c.tight_box.y1 > c.tight_box.y0)
            voci.emplace_back(chiave(c), i);
    }
    std::sort(voci.begin(), voci.end());

    std::vector<bool> again(chars.size(), false);
    for (std::size_t p = 0; p < voci.size(); ++p) {
        const auto& a = chars[voci[p].second];
        for (std::size_t q = p + 1; q < voci.size(); ++q) {
            const auto& b = chars[voci[q].second];
            if (b.code != a.code || !(b.tight_box.x0 < a.tight_box.x1)) break;
            const auto first = std::min(voci[p].second, voci[q].second);
            const auto later = std::max(voci[p].second, voci[q].second);
            if (again[later] || !overlap_with_area(a.tight_box, b.tight_box)) continue;
            // The letters of a ligature share the glyph's box to the bit.
            if (a.tight_box == b.tight_box && one_glyph(first, later)) continue;
            const auto la = loose_box(first);
            const auto lb = loose_box(later);
            if (la && lb && finite(*la) && finite(*lb) && same_place(*la, *lb)) again[later] = true;
        }
    }
    // A blank between two copied characters is part of the copy: it has next to no ink, so its
    // own box tells nothing, and left behind it would trail after the word it copies.
    for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
        if (again[i - 1] && again[i + 1] && chars[i].code != NO_CODE &&
            testo::e_spazio_bianco(static_cast<char32_t>(chars[i].code)))
            again[i] = true;
    }
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < again.size(); ++i) {
        if (again[i]) indices.push_back(i);
    }
    return indices;
}

}  // namespace velocarta::estrazione_parole
