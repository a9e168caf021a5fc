#pragma once
// The JSON text of a request's arguments, read so that no member goes unseen. The JSON reader
// keeps the last of two members with one key and drops the first without a word; a record
// inside the arguments (a rectangle) must refuse that instead. So a member whose key its object
// already holds is kept as a mark in place of its values, and the record's reader answers
// "duplicate field `key`" for it. JSON text can hold no binary value, so the mark is never
// mistaken for anything the page sent.
//
// The arguments object itself keeps the JSON reader's rule (the last member counts): its keys
// are read one by one and none of them is a record whose fields could disagree.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velocarta::runtime {

// The arguments read from `text`; none when it is not JSON.
std::optional<nlohmann::json> parse_arguments_json(std::string_view text);

// The value stands for a key given more than once in its object.
bool repeated_member(const nlohmann::json& value);

}  // namespace velocarta::runtime
