#pragma once
// What may follow a reference label: the value's shape under the label's rule bits, and how
// many records (one to three groups: AZ 12 345, 123 - 456) form it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "riferimenti/token_riferimento.hpp"

namespace velocarta::riferimenti {

struct EsitoValore {
    bool accettato = false;
    std::size_t lunghezza = 0;  // 1 to 3 records when accepted
    friend bool operator==(const EsitoValore&, const EsitoValore&) = default;
};

// The core (nucleo_riferimento) of record i; absent past the last record or when it has none.
std::optional<std::string_view> nucleo_di(std::span<const TokenRiferimento* const> token,
                                          std::size_t i);

// The records from the value's start to the end of the joined list, under the label's rules.
EsitoValore forma_valore(std::span<const TokenRiferimento* const> token, std::uint16_t regole);

// One to three capitals, optionally followed by one digit (AZ, VB, B1), and no currency,
// unit or identifier code (CHF, NR, AHV ...).
bool sigla_maiuscola(std::string_view testo);

// dd-d..d-d: two digits, one to six digits, one digit.
bool forma_conto_postale(std::string_view testo);

// A list number such as 1., 12. or 1.. (one or two digits and trailing periods, three bytes
// at most).
bool numero_elenco(std::string_view testo);

}  // namespace velocarta::riferimenti
