#pragma once
// VoceNonTrattata: one item an intake did not take in, with the reason the interface shows.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace velocarta::ingresso {

enum class MotivoNonTrattato : std::uint8_t {
    tipo_non_supportato = 0,
    archivio_con_password = 1,
    cifratura_non_supportata = 2,
    archivio_danneggiato = 3,
    archivio_troppo_grande = 4,
    cartella_troppo_grande = 5,
    voce_pericolosa = 6,
    link_simbolico = 7,
    doppione = 8,
    tipo_non_riconosciuto = 9,
    foto_troppo_grande = 10,
    foto_non_leggibile = 11,
    cartella_illeggibile = 12,
    // An archive entry compressed by a method that cannot be read; the detail names it.
    metodo_non_supportato = 13,
    // An archive entry recorded as a special file (a pipe, a device): Info-ZIP stores what it
    // read from its standard input so.
    voce_speciale = 14,
    // A program with a ZIP archive at its end: it is not run and not opened.
    archivio_autoestraente = 15,
};

// The code sent to the interface: the enumerator's own name.
std::string_view codice_motivo_non_trattato(MotivoNonTrattato motivo);
// Every code, in the enumerators' order: what the interface must have a text for.
std::span<const std::string_view> codici_motivo_non_trattato();

struct VoceNonTrattata {
    std::string origine;
    MotivoNonTrattato motivo = MotivoNonTrattato::tipo_non_riconosciuto;
    // The unsupported kind's label, the compression method's name, or for a duplicate the origin
    // of the copy taken first.
    std::optional<std::string> dettaglio;
    friend bool operator==(const VoceNonTrattata&, const VoceNonTrattata&) = default;
};

// The items as the interface receives them, in order: {origine, motivo (its code), dettaglio
// (text or null)}.
nlohmann::ordered_json serialize_not_handled(const std::vector<VoceNonTrattata>& voci);

}  // namespace velocarta::ingresso
