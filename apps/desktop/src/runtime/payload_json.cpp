/*
 * Parses argument text with a call-back that follows the nesting of objects on a stack and notes
 * the keys each one repeats. When a nested object closes, its repeated keys are overwritten with a
 * marked binary value, which repeated_member later recognises by its subtype.
 */
#include "runtime/payload_json.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velocarta::runtime {
namespace {

constexpr std::uint64_t SOTTOTIPO_RIPETUTA = 0x52;  // 'R'

nlohmann::json segno_ripetuta() {
    return nlohmann::json::binary({}, SOTTOTIPO_RIPETUTA);
}

// The keys seen so far in each object being read, innermost last, and the keys given twice.
struct Oggetto {
    std::set<std::string> chiavi;
    std::vector<std::string> ripetute;
};

}  // namespace

std::optional<nlohmann::json> parse_arguments_json(std::string_view text) {
    std::vector<Oggetto> aperti;
    const nlohmann::json::parser_callback_t vedi =
        [&aperti](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            using Evento = nlohmann::json::parse_event_t;
            switch (event) {
                case Evento::object_start:
                    aperti.emplace_back();
                    break;
                case Evento::key: {
                    if (aperti.empty()) break;
                    std::string chiave = parsed.get<std::string>();
                    // A failed insert means this object already holds the key. A third occurrence
                    // lists it again, which only writes the same mark twice.
                    if (!aperti.back().chiavi.insert(chiave).second)
                        aperti.back().ripetute.push_back(std::move(chiave));
                    break;
                }
                case Evento::object_end:
                    if (aperti.empty()) break;
                    // Depth 0 is the arguments object, whose last member counts.
                    if (depth > 0 && parsed.is_object()) {
                        // Marking waits for the object's end, because a mark set at the key would
                        // be overwritten by the value that follows. In {"r":{"x":1,"x":2}} the
                        // inner object closes at depth 1 and its x becomes the mark.
                        for (const auto& chiave : aperti.back().ripetute)
                            parsed[chiave] = segno_ripetuta();
                    }
                    aperti.pop_back();
                    break;
                case Evento::array_start:
                case Evento::array_end:
                case Evento::value:
                    break;
            }
            return true;
        };
    // The final false turns off exceptions, so bad text gives a discarded value.
    nlohmann::json letto = nlohmann::json::parse(text.begin(), text.end(), vedi, false);
    if (letto.is_discarded()) return std::nullopt;
    return letto;
}

bool repeated_member(const nlohmann::json& value) {
    return value.is_binary() && value.get_binary().has_subtype() &&
           value.get_binary().subtype() == SOTTOTIPO_RIPETUTA;
}

}  // namespace velocarta::runtime
