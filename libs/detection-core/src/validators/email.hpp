#pragma once
// E-mail addresses by their form alone: nothing else can prove one.
#include <optional>
#include <string>
#include <string_view>

namespace velocarta::validators {

// The address with its domain in lower case (the local part keeps its case), or empty.
std::optional<std::string> email_forma(std::string_view testo);

}  // namespace velocarta::validators
