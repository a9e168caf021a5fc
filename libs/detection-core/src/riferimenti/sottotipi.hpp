#pragma once
// The sub-kinds of reference numbers, one byte each; the entity kind is the sub-kind plus 16.
#include <cstdint>

#include "testo/tipo_entita.hpp"

namespace velocarta::riferimenti {

inline constexpr std::uint8_t TIPO_PRATICA = 0;    // case or file number: numero_pratica
inline constexpr std::uint8_t TIPO_FONDO = 1;      // land parcel number: numero_fondo
inline constexpr std::uint8_t TIPO_PAGAMENTO = 2;  // payment reference: riferimento_pagamento
inline constexpr std::uint8_t TIPO_CONTO = 3;      // account number: conto_bancario

// Sub-kinds beyond 3 are a programming error; they read as a case number rather than as a
// kind outside the reference kinds.
constexpr testo::Tipo tipo_entita(std::uint8_t sottotipo) {
    const auto base = static_cast<std::uint8_t>(testo::Tipo::numero_pratica);
    return static_cast<testo::Tipo>(base + (sottotipo <= TIPO_CONTO ? sottotipo : TIPO_PRATICA));
}

}  // namespace velocarta::riferimenti
