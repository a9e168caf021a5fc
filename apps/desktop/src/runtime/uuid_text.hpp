#pragma once
// Ids from the page: the four text forms of a UUID (32 hex digits, hyphenated, braced, URN),
// hex digits in either case.
#include <expected>
#include <string>
#include <string_view>

#include "testo/uuid.hpp"

namespace velocarta::runtime {

// The id, or a detail naming the wrong length or the offending character and its position
// (counted from 1, in bytes).
std::expected<testo::Uuid, std::string> parse_uuid_text(std::string_view text);

}  // namespace velocarta::runtime
