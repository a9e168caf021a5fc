/*
 * Turns the JSON values of a command's payload into typed arguments, or into the text that says
 * why one cannot be read. argument_value looks the key up, and a Reader then checks the JSON type
 * before extracting, so a wrong type comes back as a reason instead of an exception from the JSON
 * library. Reasons about type go through invalid_type, which describes what was sent by way of
 * inviato. Nothing here keeps state between calls.
 */
#include "runtime/arguments.hpp"

#include <array>
#include <limits>

#include <fmt/format.h>

#include "runtime/payload_json.hpp"
#include "runtime/uuid_text.hpp"

namespace velocarta::runtime {
namespace {

// A float as the reasons show it, always with a fraction or an exponent so that it reads as
// what the page sent rather than as an integer.
std::string testo_float(double valore) {
    std::string testo = fmt::format("{}", valore);
    // The "n" in the set catches nan and inf, which must not gain a fraction: 5 becomes "5.0",
    // while "0.5", "1e+20" and "inf" stay as they are.
    if (testo.find_first_of(".eEn") == std::string::npos) testo += ".0";
    return testo;
}

// What was sent, for the reasons: kind and, for scalars, the value (strings JSON-escaped).
std::string inviato(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return fmt::format("boolean `{}`", value.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return fmt::format("integer `{}`", value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return fmt::format("integer `{}`", value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return fmt::format("floating point `{}`", testo_float(value.get<double>()));
        case nlohmann::json::value_t::string:
            // With the default strict handler dump throws on bytes that are not UTF-8; replacing
            // them lets the reason be built for a damaged string too.
            return "string " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case nlohmann::json::value_t::array:
            return "sequence";
        case nlohmann::json::value_t::object:
            return "map";
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
            break;
    }
    return "unexpected value";
}

// Integers pass as well as floats, so 10 and 10.0 both read as 10.0.
std::expected<double, std::string> leggi_numero(const nlohmann::json& value) {
    if (!value.is_number()) return std::unexpected(invalid_type(value, "f64"));
    return value.get<double>();
}

constexpr std::array<std::string_view, 4> CAMPI_RETTANGOLO = {"x0", "y0", "x1", "y1"};

}  // namespace

std::string invalid_type(const nlohmann::json& value, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", inviato(value), expected);
}

// Two kinds of refusal: a value that is no integer is an "invalid type", an integer outside 0 to
// 4294967295 an "invalid value". So 4294967295 is read, while 4294967296 and -1 fall through to
// the last return.
std::expected<std::uint32_t, std::string> Reader<std::uint32_t>::read(const nlohmann::json& value) {
    constexpr auto massimo = std::numeric_limits<std::uint32_t>::max();
    // Only integers written as such: 5.0 and 1e2 are floats to the JSON reader and refused.
    if (value.is_number_unsigned()) {
        const auto numero = value.get<std::uint64_t>();
        if (numero <= massimo) return static_cast<std::uint32_t>(numero);
    } else if (value.is_number_integer()) {
        // Reached for integers stored as signed, as the JSON parser stores negative ones; the sign
        // is tested before the cast to unsigned.
        const auto numero = value.get<std::int64_t>();
        if (numero >= 0 && static_cast<std::uint64_t>(numero) <= massimo) {
            return static_cast<std::uint32_t>(numero);
        }
    } else {
        return std::unexpected(invalid_type(value, "u32"));
    }
    return std::unexpected(fmt::format("invalid value: {}, expected u32", inviato(value)));
}

std::expected<testo::Uuid, std::string> Reader<testo::Uuid>::read(const nlohmann::json& value) {
    if (!value.is_string()) return std::unexpected(invalid_type(value, "a formatted UUID string"));
    // get_ref throws on a value that is not a string, so the check above has to come first.
    auto id = parse_uuid_text(value.get_ref<const std::string&>());
    if (!id) return std::unexpected("UUID parsing failed: " + id.error());
    return *id;
}

std::expected<std::string, std::string> Reader<std::string>::read(const nlohmann::json& value) {
    if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
    return value.get<std::string>();
}

// Only null becomes none: an empty string is still a value, and any other type fails with the
// plain string reader's reason.
std::expected<std::optional<std::string>, std::string> Reader<std::optional<std::string>>::read(
    const nlohmann::json& value) {
    if (value.is_null()) return std::nullopt;
    auto testo = Reader<std::string>::read(value);
    if (!testo) return std::unexpected(std::move(testo.error()));
    return std::optional<std::string>(std::move(*testo));
}

std::expected<bool, std::string> Reader<bool>::read(const nlohmann::json& value) {
    if (!value.is_boolean()) return std::unexpected(invalid_type(value, "a boolean"));
    return value.get<bool>();
}

// Both forms fill numeri in the order x0, y0, x1, y1. The corners are kept as sent, neither sorted
// nor checked against each other.
std::expected<RectDto, std::string> Reader<RectDto>::read(const nlohmann::json& value) {
    std::array<double, 4> numeri{};
    if (value.is_array()) {
        // The length must match exactly: [1, 2, 3] is refused with "invalid length 3", and a fifth
        // element is not ignored.
        if (value.size() != numeri.size()) {
            return std::unexpected(fmt::format(
                "invalid length {}, expected struct RectDto with 4 elements", value.size()));
        }
        for (std::size_t i = 0; i < numeri.size(); ++i) {
            auto numero = leggi_numero(value[i]);
            if (!numero) return std::unexpected(std::move(numero.error()));
            numeri[i] = *numero;
        }
    } else if (value.is_object()) {
        // Other keys are ignored. The fields given are checked before any missing one is
        // named, as a record reader that goes through the members would.
        for (std::size_t i = 0; i < numeri.size(); ++i) {
            const auto campo = value.find(CAMPI_RETTANGOLO[i]);
            // A missing field is passed over for now, so {"x0": "a"} is reported for the string in
            // x0 and not for the absent y0.
            if (campo == value.end()) continue;
            // Asked before the number is read, so that a repeated field is named as a duplicate
            // and not as a wrong type.
            if (repeated_member(*campo)) {
                return std::unexpected(fmt::format("duplicate field `{}`", CAMPI_RETTANGOLO[i]));
            }
            auto numero = leggi_numero(*campo);
            if (!numero) return std::unexpected(std::move(numero.error()));
            numeri[i] = *numero;
        }
        // Without this second pass a field left out would silently read as the 0 numeri starts
        // with.
        for (const auto campo : CAMPI_RETTANGOLO) {
            if (!value.contains(campo)) {
                return std::unexpected(fmt::format("missing field `{}`", campo));
            }
        }
    } else {
        return std::unexpected(invalid_type(value, "struct RectDto"));
    }
    return RectDto{numeri[0], numeri[1], numeri[2], numeri[3]};
}

// Three outcomes: a reason when the payload is bytes, a null pointer when the key is absent,
// otherwise a pointer to the value. A key sent as JSON null gives a non-null pointer, so the
// type's reader decides about it. The pointer refers into the payload and is valid only while that
// lives unchanged.
std::expected<const nlohmann::json*, std::string> argument_value(std::string_view command,
                                                                 const Payload& payload,
                                                                 std::string_view key) {
    const auto* json = std::get_if<nlohmann::json>(&payload);
    if (json == nullptr) {
        return std::unexpected(fmt::format(
            "command {} expected a value for key {} but the IPC call used a bytes payload", command,
            key));
    }
    // JSON that is not an object, such as an array, counts as lacking the key: optional arguments
    // read as none and required ones fail as missing.
    if (!json->is_object()) return nullptr;
    const auto trovato = json->find(key);
    if (trovato == json->end()) return nullptr;
    return &*trovato;
}

std::string invalid_args(std::string_view command, std::string_view key, std::string_view reason) {
    return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

// read_argument wraps this text in invalid_args, so the command and key appear twice in the final
// message.
std::string missing_required_key(std::string_view command, std::string_view key) {
    return fmt::format("command {} missing required key {}", command, key);
}

}  // namespace velocarta::runtime
