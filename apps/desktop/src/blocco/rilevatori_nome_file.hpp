#pragma once
// The file-name cleaning's own detectors: data that a name can carry although the document's
// findings never named it (a scan named after an AVS number, an IBAN, a plate). Each appends its
// ranges of name characters, in the order found.
#include <vector>

#include "blocco/piega_nome_file.hpp"

namespace velocarta::blocco {

// The file-name classes the detectors give.
inline constexpr std::uint8_t CLASSE_AVS = 1;
inline constexpr std::uint8_t CLASSE_IBAN = 2;
inline constexpr std::uint8_t CLASSE_UID = 3;
inline constexpr std::uint8_t CLASSE_TELEFONO = 4;
inline constexpr std::uint8_t CLASSE_EMAIL = 5;
inline constexpr std::uint8_t CLASSE_DATA_NASCITA = 6;
inline constexpr std::uint8_t CLASSE_TARGA = 7;

// On the folded name (umlauts as a o u, separators gone, so "756.1234.5678.97" is one run of 13
// digits): dates of birth, phone and AVS numbers by their runs of digits, IBANs by their mod 97
// check, company UIDs.
void rileva_numeri(const NomePiegato& piegato, std::vector<IntervalloNome>& trovati);
void rileva_iban(const NomePiegato& piegato, std::vector<IntervalloNome>& trovati);
void rileva_uid(const NomePiegato& piegato, std::vector<IntervalloNome>& trovati);

// On the name's own words: cantonal plates ("ZH 123456", "ZH123456"; a year is no plate) and
// e-mail addresses whose domain has a dot.
void rileva_targhe(std::u32string_view nome, std::vector<IntervalloNome>& trovati);
void rileva_email(std::u32string_view nome, std::vector<IntervalloNome>& trovati);

}  // namespace velocarta::blocco
