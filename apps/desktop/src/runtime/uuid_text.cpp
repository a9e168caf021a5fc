#include "runtime/uuid_text.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include <fmt/format.h>

#include "testo/classi_ascii.hpp"

namespace velocarta::runtime {
namespace {

constexpr std::string_view PREFISSO_URN = "urn:uuid:";
constexpr std::array<std::size_t, 4> TRATTINI = {8, 13, 18, 23};  // in the hyphenated form

// A byte as the detail shows it: printable ASCII as itself, anything else by its value, so that
// no control character travels back in the message.
std::string mostra(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return fmt::format("`{}`", c);
    return fmt::format("byte 0x{:02X}", byte);
}

std::string carattere_errato(std::string_view atteso, char trovato, std::size_t posizione) {
    return fmt::format("invalid character: expected {} at {}, found {}", atteso, posizione + 1,
                       mostra(trovato));
}

}  // namespace

std::expected<testo::Uuid, std::string> parse_uuid_text(std::string_view text) {
    // The body is the 32 or 36 characters after any brace or URN prefix; `inizio` is where it
    // starts in the text, for the positions of the details.
    std::size_t inizio = 0;
    std::string_view corpo;
    switch (text.size()) {
        case 32:
        case 36:
            corpo = text;
            break;
        case 38:
            if (text.front() != '{') return std::unexpected(carattere_errato("`{`", text[0], 0));
            if (text.back() != '}') {
                return std::unexpected(carattere_errato("`}`", text.back(), text.size() - 1));
            }
            inizio = 1;
            corpo = text.substr(1, 36);
            break;
        case 45:
            // URN scheme and namespace names are case-insensitive.
            if (!testo::uguale_senza_maiuscole(text.substr(0, PREFISSO_URN.size()), PREFISSO_URN)) {
                return std::unexpected(std::string("invalid prefix: expected `urn:uuid:`"));
            }
            inizio = PREFISSO_URN.size();
            corpo = text.substr(inizio);
            break;
        default:
            return std::unexpected(fmt::format(
                "invalid length: expected 32, 36, 38 or 45 characters, found {}", text.size()));
    }

    const auto trattino_a = [](std::size_t posizione) {
        return std::ranges::find(TRATTINI, posizione) != TRATTINI.end();
    };
    std::string trattinato;
    trattinato.reserve(36);
    const bool con_trattini = corpo.size() == 36;
    for (std::size_t i = 0; i < corpo.size(); ++i) {
        const char c = corpo[i];
        if (con_trattini && trattino_a(i)) {
            if (c != '-') return std::unexpected(carattere_errato("`-`", c, inizio + i));
        } else if (!testo::cifra_esadecimale(c)) {
            return std::unexpected(carattere_errato("a hex digit", c, inizio + i));
        }
        trattinato.push_back(c);
        if (!con_trattini && trattino_a(trattinato.size())) trattinato.push_back('-');
    }
    // Every character is checked above, so the hyphenated reader cannot refuse it.
    return *testo::leggi_uuid(trattinato);
}

}  // namespace velocarta::runtime
