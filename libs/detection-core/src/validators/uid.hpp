#pragma once
// Company UIDs: "CHE" and nine digits with a weighted modulo-11 check digit, often followed by
// the register suffix ("MWST", "HR/TVA").
#include <string>
#include <string_view>
#include <utility>

namespace velocarta::validators {

// The words of the text joined without blanks, and the register suffix cut off the end (a
// slice of the input; empty when the last word is none). Case-sensitive: "mwst" stays.
std::pair<std::string, std::string_view> togli_suffisso_uid(std::string_view testo);

// "CHE-" or "CHE" (upper case), then nine digits (dots skipped) with a valid check digit.
bool uid_valido(std::string_view testo);

}  // namespace velocarta::validators
