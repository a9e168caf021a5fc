#pragma once
// AVS social-insurance numbers: the current 13-digit number (756, EAN-13 check digit) and the
// shape of the old 11-digit number used until 2008, which carries no check a rule can test.
#include <string_view>

namespace velocarta::validators {

// 13 digits beginning 756 with a valid EAN-13 check digit; white space and "." are skipped.
bool avs_valido(std::string_view testo);

// The old number ddd.dd.ddd.ddd, its groups separated by the first non-digit, which must be one
// of `separatori` (one or two ASCII characters).
bool avs_vecchio_forma(std::string_view testo, std::string_view separatori);

}  // namespace velocarta::validators
