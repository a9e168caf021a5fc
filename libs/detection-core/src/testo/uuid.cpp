/*
 * Draws version 4 ids from an entropy function and converts ids to and from text. A failed draw
 * leaves genera_uuid_v4 as a value holding errno, and nuovo_uuid_v4 turns that value into an
 * exception. The writer and the reader of the text form agree on where the hyphens stand.
 */
#include "testo/uuid.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "testo/classi_ascii.hpp"

namespace velocarta::testo {

std::string messaggio(const ErroreEntropia& errore) {
    std::string testo = "could not retrieve random bytes for uuid: ";
    if (errore.errore_os != 0) {
        testo += std::strerror(errore.errore_os);
        testo += " (os error " + std::to_string(errore.errore_os) + ")";
    } else {
        testo += "unexpected result from the entropy source";
    }
    return testo;
}

std::expected<Uuid, ErroreEntropia> genera_uuid_v4(FonteEntropia fonte) {
    if (fonte == nullptr) fonte = ::getentropy;
    Uuid id;
    // Cleared first, so a source that fails without setting errno yields 0, which messaggio words
    // as an unexpected result instead of naming a stale error.
    errno = 0;
    // 16 bytes: well under getentropy's 256-byte limit, so one request.
    if (fonte(id.byte.data(), id.byte.size()) != 0) {
        return std::unexpected(ErroreEntropia{errno});
    }
    // The version goes in the high half of byte 6 and the variant in the top two bits of byte 8:
    // 0xFF becomes 0x4F and 0xBF. The other 122 bits stay as drawn.
    id.byte[6] = static_cast<std::uint8_t>((id.byte[6] & 0x0F) | 0x40);
    id.byte[8] = static_cast<std::uint8_t>((id.byte[8] & 0x3F) | 0x80);
    return id;
}

Uuid nuovo_uuid_v4() {
    auto id = genera_uuid_v4();
    if (!id) throw EntropiaNonDisponibile(id.error());
    return *id;
}

std::string testo_uuid(const Uuid& id) {
    static constexpr char cifre[] = "0123456789abcdef";
    std::string testo;
    testo.reserve(36);
    for (std::size_t i = 0; i < id.byte.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) testo.push_back('-');
        testo.push_back(cifre[id.byte[i] >> 4]);
        testo.push_back(cifre[id.byte[i] & 0x0F]);
    }
    return testo;
}

std::optional<Uuid> leggi_uuid(std::string_view testo) {
    if (testo.size() != 36) return std::nullopt;
    Uuid id;
    std::size_t b = 0;
    for (std::size_t i = 0; i < testo.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (testo[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        // Each group between hyphens has an even length, so a pair starts at 34 at the latest and
        // i + 1 stays in range; the 32 digits fill exactly 16 bytes.
        const int alto = valore_esadecimale(testo[i]);
        const int basso = valore_esadecimale(testo[i + 1]);
        if (alto < 0 || basso < 0) return std::nullopt;
        id.byte[b++] = static_cast<std::uint8_t>(alto * 16 + basso);
        i += 2;
    }
    return id;
}

}  // namespace velocarta::testo
