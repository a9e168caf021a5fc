#pragma once
// Swiss licence plates: the cantonal plate (canton code and number) and the special ones
// (military, professional, diplomatic). Canton codes are localita::SIGLE_CANTONI.
#include <string_view>

namespace velocarta::validators {

// A canton code and 1-7 digits, split by white space or "-" ("ZH 12345", "ZH-12345").
bool targa_cantonale(std::string_view testo);
// "M" and 1-6 digits; code, 1-5 digits and "U"; code, digits "." digits and "CD", "CC" or "AT".
bool targa_speciale(std::string_view testo);

}  // namespace velocarta::validators
