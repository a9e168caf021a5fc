#pragma once
// The typed readers of a command's keyed arguments. A reader answers the value or the reason it
// cannot; the frame turns a reason into "invalid args `key` for command `name`: reason". The
// wording of wrong-type reasons follows one pattern: "invalid type: <what was sent>, expected
// <what the key takes>".
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/request.hpp"
#include "testo/uuid.hpp"

namespace velocarta::runtime {

// A rectangle the page draws or chooses: PDF points on the page as displayed, corners in any
// order. Sent as {x0, y0, x1, y1} or as [x0, y0, x1, y1].
struct RectDto {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    friend bool operator==(const RectDto&, const RectDto&) = default;
};

// One value of the payload, by the type its key takes.
template <typename T>
struct Reader;

template <>
struct Reader<std::uint32_t> {
    static std::expected<std::uint32_t, std::string> read(const nlohmann::json& value);
};
template <>
struct Reader<testo::Uuid> {
    static std::expected<testo::Uuid, std::string> read(const nlohmann::json& value);
};
template <>
struct Reader<std::string> {
    static std::expected<std::string, std::string> read(const nlohmann::json& value);
};
template <>
struct Reader<std::optional<std::string>> {
    // null reads as none.
    static std::expected<std::optional<std::string>, std::string> read(const nlohmann::json& value);
};
template <>
struct Reader<bool> {
    static std::expected<bool, std::string> read(const nlohmann::json& value);
};
// Other keys of the object are ignored; a field given twice is refused, as the payload's parse
// (payload_json.hpp) marks it.
template <>
struct Reader<RectDto> {
    static std::expected<RectDto, std::string> read(const nlohmann::json& value);
};

std::string invalid_type(const nlohmann::json& value, std::string_view expected);

template <typename T>
struct Reader<std::vector<T>> {
    static std::expected<std::vector<T>, std::string> read(const nlohmann::json& value) {
        if (!value.is_array()) return std::unexpected(invalid_type(value, "a sequence"));
        std::vector<T> values;
        values.reserve(value.size());
        for (const auto& element : value) {
            auto read = Reader<T>::read(element);
            if (!read) return std::unexpected(std::move(read.error()));
            values.push_back(std::move(*read));
        }
        return values;
    }
};

// Any other optional value: null reads as none, a value as the type's own reader reads it.
template <typename T>
struct Reader<std::optional<T>> {
    static std::expected<std::optional<T>, std::string> read(const nlohmann::json& value) {
        if (value.is_null()) return std::optional<T>();
        auto read = Reader<T>::read(value);
        if (!read) return std::unexpected(std::move(read.error()));
        return std::optional<T>(std::move(*read));
    }
};

template <typename T>
inline constexpr bool OPTIONAL_ARGUMENT = false;
template <typename T>
inline constexpr bool OPTIONAL_ARGUMENT<std::optional<T>> = true;

// The value of `key`, or none when the key is missing; the reason when the payload is bytes.
std::expected<const nlohmann::json*, std::string> argument_value(std::string_view command,
                                                                 const Payload& payload,
                                                                 std::string_view key);

std::string invalid_args(std::string_view command, std::string_view key, std::string_view reason);
std::string missing_required_key(std::string_view command, std::string_view key);

// The argument `key` of the request, or the whole failure text. A missing optional argument
// reads as none and never fails.
template <typename T>
std::expected<T, std::string> read_argument(std::string_view command, const Payload& payload,
                                            std::string_view key) {
    auto value = argument_value(command, payload, key);
    if (!value) return std::unexpected(invalid_args(command, key, value.error()));
    if (*value == nullptr) {
        if constexpr (OPTIONAL_ARGUMENT<T>) {
            return T{};
        } else {
            return std::unexpected(invalid_args(command, key, missing_required_key(command, key)));
        }
    }
    auto read = Reader<T>::read(**value);
    if (!read) return std::unexpected(invalid_args(command, key, read.error()));
    return std::move(*read);
}

}  // namespace velocarta::runtime
