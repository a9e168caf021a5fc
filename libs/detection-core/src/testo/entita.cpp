/*
 * Builds a finding from a detector's result and prints one as text. Strings and boxes come in by
 * value and are moved on, so a caller can hand them over without a copy.
 */
#include "testo/entita.hpp"

namespace velocarta::testo {

Entita nuova_entita(TipoEntita kind, std::uint32_t page, std::vector<DocumentRect> rects,
                    std::string text, std::string normalized_value, std::string rule_code,
                    std::string reason, float confidence, bool visible) {
    Entita entita;
    entita.rects = std::move(rects);
    entita.text = std::move(text);
    entita.normalized_value = std::move(normalized_value);
    entita.reason = std::move(reason);
    entita.rule_code = std::move(rule_code);
    // The id is made anew on each call, so equal arguments still give two distinct findings.
    entita.id = nuovo_uuid_v4();
    entita.page = page;
    entita.confidence = confidence;
    entita.visible = visible;
    entita.kind = kind;
    return entita;
}

// Leaves out id, visible, needs_confirmation, reviewed_by_user and decision; findings that differ
// only there print alike.
void PrintTo(const Entita& entita, std::ostream* os) {
    *os << "Entita{" << codice(entita.kind) << " \"" << entita.text << "\" norm=\""
        << entita.normalized_value << "\" rule=" << entita.rule_code << " p" << entita.page
        << " conf=" << entita.confidence << " rects=[";
    for (const auto& r : entita.rects) PrintTo(r, os);
    *os << "] reason=\"" << entita.reason << "\"}";
}

}  // namespace velocarta::testo
