/*
 * Carries what was found and where (text, page, boxes, rule, confidence) together with the state
 * of the user's answer to it. nuova_entita fills the first group and leaves the second at its
 * defaults: no decision, not reviewed, no confirmation needed.
 */
#pragma once
// Entita: one finding of personal data as stored, built only by nuova_entita.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "testo/rettangolo.hpp"
#include "testo/tipo_entita.hpp"
#include "testo/uuid.hpp"

namespace velocarta::testo {

enum class Decisione : std::uint8_t { nessuna = 0, accettata = 1, rifiutata = 2 };

struct Entita {
    std::vector<DocumentRect> rects;
    std::string text;
    std::string normalized_value;
    std::string reason;
    std::string rule_code;
    Uuid id;
    std::uint32_t page = 0;
    float confidence = 0.0F;
    bool visible = true;
    bool needs_confirmation = false;
    bool reviewed_by_user = false;
    Decisione decision = Decisione::nessuna;
    // Has no default value, unlike the other plain fields, so it must be set before it is read.
    TipoEntita kind;
};

Entita nuova_entita(TipoEntita kind, std::uint32_t page, std::vector<DocumentRect> rects,
                    std::string text, std::string normalized_value, std::string rule_code,
                    std::string reason, float confidence, bool visible);

void PrintTo(const Entita& entita, std::ostream* os);

}  // namespace velocarta::testo
