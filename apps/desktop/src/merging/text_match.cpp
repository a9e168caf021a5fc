/*
 * Compares two findings by text and by place, as two independent tests that callers combine as
 * they need. The text test goes from cheap to costly: containment of the keys settles many pairs,
 * then kind, share of digits and length rule out others before the edit distance is computed. The
 * place test works on union areas, so boxes of one entity that overlap each other count once.
 */
#include "merging/text_match.hpp"

#include <algorithm>
#include <vector>

#include "merging/box_algebra.hpp"

namespace velocarta::merging {
namespace {

using testo::Tipo;

// Keys of 8 characters may differ by 2 edits (1 - 2/8 = 0.75), keys of 6 by only 1, as 2 would
// give 0.67.
constexpr double SIMILARITA_MINIMA = 0.75;
constexpr std::size_t CHIAVE_MINIMA = 6;
// Bounds the edit distance to 200 by 200 steps; longer keys can still match by containment.
constexpr std::size_t CHIAVE_MASSIMA = 200;

// Decodes to whole characters so that an accented letter counts as one edit and lengths are not in
// bytes. The byte count is enough to reserve.
std::vector<char32_t> caratteri(std::string_view testo) {
    std::vector<char32_t> uscita;
    uscita.reserve(testo.size());
    for (std::size_t pos = 0; pos < testo.size();) {
        uscita.push_back(testo::prossimo_carattere(testo, pos));
    }
    return uscita;
}

// A key that is more than half digits is a number: it is not compared for similarity.
bool soprattutto_cifre(std::span<const char32_t> chiave) {
    const auto cifre = static_cast<std::size_t>(std::count_if(
        chiave.begin(), chiave.end(), [](char32_t c) { return testo::e_numerico(c); }));
    // Exactly half is not enough: 2 digits of 4 give 4 < 4, false, while 3 of 5 give 5 < 6, true.
    return chiave.size() < 2 * cifre;
}

}  // namespace

// Keeps one row of the table: after round i, riga[j] is the distance between the first i
// characters of `a` and the first j of `b`. `diagonale` saves the value at j - 1 from the previous
// row before it is overwritten. "rosi" and "rossi" give 1.
std::size_t edit_distance(std::span<const char32_t> a, std::span<const char32_t> b) {
    std::vector<std::size_t> riga(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) riga[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonale = riga[0];
        riga[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t sopra = riga[j];
            const std::size_t sostituzione = diagonale + (a[i - 1] == b[j - 1] ? 0 : 1);
            riga[j] = std::min({sopra + 1, riga[j - 1] + 1, sostituzione});
            diagonale = sopra;
        }
    }
    return riga[b.size()];
}

bool merges_only_on_contained_keys(const testo::TipoEntita& kind) {
    switch (kind.valore) {
        case Tipo::telefono:
        case Tipo::iban:
        case Tipo::iban_ch:
        case Tipo::avs:
        case Tipo::uid:
        case Tipo::npa_ch:
        case Tipo::egrid:
        case Tipo::carta_credito:
        case Tipo::data_nascita:
        case Tipo::riferimento_pagamento:
        case Tipo::conto_bancario:
            return true;
        // A kind not listed above is compared by similarity as well.
        default:
            return false;
    }
}

bool texts_match(const testo::Entita& a, const testo::Entita& b) {
    const std::string ka = match_key(a.text);
    const std::string kb = match_key(b.text);
    if (ka.empty() || kb.empty()) return false;
    // Comes before the kind test, so identifiers match here too, and has no minimum length.
    if (ka.find(kb) != std::string::npos || kb.find(ka) != std::string::npos) return true;
    if (merges_only_on_contained_keys(a.kind) || merges_only_on_contained_keys(b.kind)) {
        return false;
    }
    const auto ca = caratteri(ka);
    const auto cb = caratteri(kb);
    if (soprattutto_cifre(ca) || soprattutto_cifre(cb)) return false;
    const std::size_t lunga = std::max(ca.size(), cb.size());
    const std::size_t corta = std::min(ca.size(), cb.size());
    if (lunga > CHIAVE_MASSIMA || corta < CHIAVE_MINIMA) return false;
    const double distanza = static_cast<double>(edit_distance(ca, cb));
    return 1.0 - distanza / static_cast<double>(lunga) >= SIMILARITA_MINIMA;
}

bool entities_overlap(const testo::Entita& a, const testo::Entita& b) {
    if (!(a.kind == b.kind) || a.page != b.page || a.rects.empty()) return false;
    const bool toccano = std::any_of(a.rects.begin(), a.rects.end(), [&](const DocumentRect& ra) {
        return std::any_of(b.rects.begin(), b.rects.end(),
                           [&](const DocumentRect& rb) { return intersection_area(ra, rb) > 0; });
    });
    // Spares the union areas for boxes that do not touch; an entity `b` without boxes also ends
    // here.
    if (!toccano) return false;
    const double area_a = union_area(a.rects);
    const double area_b = union_area(b.rects);
    if (area_a <= 0 || area_b <= 0) return false;
    std::vector<DocumentRect> entrambe = a.rects;
    entrambe.insert(entrambe.end(), b.rects.begin(), b.rects.end());
    // The shared area is both unions less the joint one: 100 and 40 with a joint union of 115
    // share 25, above half of 40. Sharing exactly 20 would not be enough.
    const double comune = area_a + area_b - union_area(entrambe);
    return comune > 0.5 * std::min(area_a, area_b);
}

}  // namespace velocarta::merging
