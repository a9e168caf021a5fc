#pragma once
// Entita: one finding of personal data as stored, built only by nuova_entita.
#include <cstdint>
#include <ostream>
#include <stdexcept>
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
    TipoEntita kind;
};

// Thrown by nuova_entita when no id can be drawn. Detectors are pure and return plain values,
// so the failure travels as this exception up to the command boundary, which catches it and
// answers an error: the current work stops, the process does not.
class EntropiaNonDisponibile : public std::runtime_error {
  public:
    explicit EntropiaNonDisponibile(const ErroreEntropia& errore)
        : std::runtime_error(messaggio(errore)), errore_(errore) {}
    const ErroreEntropia& errore() const { return errore_; }

  private:
    ErroreEntropia errore_;
};

Entita nuova_entita(TipoEntita kind, std::uint32_t page, std::vector<DocumentRect> rects,
                    std::string text, std::string normalized_value, std::string rule_code,
                    std::string reason, float confidence, bool visible);

void PrintTo(const Entita& entita, std::ostream* os);

}  // namespace velocarta::testo
