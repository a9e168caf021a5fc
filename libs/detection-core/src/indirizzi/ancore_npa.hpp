#pragma once
// Which numbers of a line are Swiss postcodes and which locality words follow them; and, for a
// postcode in a table cell of its own, where the street in the cell to its left begins and where
// its locality stands. These are the anchors of every postcode rule of the address detector.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "indirizzi/salto_token.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::indirizzi {

// A postcode found on a line.
struct AncoraNpa {
    std::size_t token = 0;     // its token
    std::size_t localita = 0;  // locality tokens after it (0 only for the year rescue)
    bool variante = false;     // the locality words were read by shape, not confirmed by name
    friend bool operator==(const AncoraNpa&, const AncoraNpa&) = default;
};
void PrintTo(const AncoraNpa& ancora, std::ostream* os);

// The number of a postcode word: edge-trimmed, one "CH-" and one "+" dropped, 16 bits.
std::optional<std::uint16_t> leggi_npa(std::string_view parola);

// The postcode anchors of a line, in token order.
std::vector<AncoraNpa> npa_nel_registro(Parole parole, Token token);

// A token position on another line.
struct PosizioneRiga {
    std::size_t riga = 0;
    std::size_t token = 0;
    friend bool operator==(const PosizioneRiga&, const PosizioneRiga&) = default;
};
void PrintTo(const PosizioneRiga& posizione, std::ostream* os);

// The start of the street in the cell to the left of line `indice` (Bahnhofstrasse 12 | 8000
// Zürich), when that cell holds one that can be boxed without cutting a word.
std::optional<PosizioneRiga> posizione_npa_riga(const testo::GeometriaRighe& righe,
                                                std::size_t indice);

// The locality of a postcode that closes its line, in the cell to the right or on the line below.
struct LocalitaCella {
    std::size_t riga = 0;
    std::size_t token = 0;  // locality tokens from the line's start
    bool registro = false;  // the postcode's own locality in the register
    friend bool operator==(const LocalitaCella&, const LocalitaCella&) = default;
};
void PrintTo(const LocalitaCella& localita, std::ostream* os);

enum class CivicoPrima : bool { no, si };  // a house number stands before the postcode
enum class VirgolaDopo : bool { no, si };  // the postcode token ends with "," or ";"

std::optional<LocalitaCella> localita_registro(const testo::GeometriaRighe& geometria,
                                               std::size_t indice, std::uint16_t npa,
                                               CivicoPrima civico, VirgolaDopo virgola);

}  // namespace velocarta::indirizzi
