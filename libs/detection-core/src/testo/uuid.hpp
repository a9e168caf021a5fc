#pragma once
// UUID version 4 identifiers of documents, entities and redactions, drawn from the system's
// entropy source.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velocarta::testo {

struct Uuid {
    // Bytes in the order of the UUID's text form.
    std::array<std::uint8_t, 16> byte{};
    friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

struct ErroreEntropia {
    int errore_os = 0;  // errno of the failed request, 0 when the source gave an unexpected result
};
std::string messaggio(const ErroreEntropia& errore);

// Fills the buffer and answers 0, or answers -1 with errno set (the shape of getentropy).
using FonteEntropia = int (*)(void* buffer, std::size_t lunghezza);

std::expected<Uuid, ErroreEntropia> genera_uuid_v4(FonteEntropia fonte = nullptr);

// Thrown when no id can be drawn for a new entity, redaction, document or search. Detectors are
// pure and return plain values, so the failure travels as this exception up to the command
// boundary, which catches it and answers an error: the current work stops, the process does not.
class EntropiaNonDisponibile : public std::runtime_error {
  public:
    explicit EntropiaNonDisponibile(const ErroreEntropia& errore)
        : std::runtime_error(messaggio(errore)), errore_(errore) {}
    const ErroreEntropia& errore() const { return errore_; }

  private:
    ErroreEntropia errore_;
};

// A fresh id from the system's entropy source; throws EntropiaNonDisponibile when it fails.
Uuid nuovo_uuid_v4();

// Lower-case 8-4-4-4-12 text form.
std::string testo_uuid(const Uuid& id);
// Reads the 8-4-4-4-12 form in either case; anything else is absent.
std::optional<Uuid> leggi_uuid(std::string_view testo);

inline void PrintTo(const Uuid& id, std::ostream* os) {
    *os << testo_uuid(id);
}

}  // namespace velocarta::testo
