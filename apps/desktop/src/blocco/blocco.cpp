#include "blocco/blocco.hpp"

#include <array>

namespace velocarta::blocco {
namespace {

constexpr std::array<std::string_view, 9> CODICI_STATO{
    "in_attesa",       "in_preparazione", "pronto",           "fermo", "errore", "non_elaborato",
    "in_esportazione", "esportato",       "esportato_a_mano",
};

constexpr std::array<std::string_view, 12> CODICI_MOTIVO{
    "rilevazione",    "densita",  "senza_testo", "ocr",
    "ocr_incompleta", "modulo",   "disegnata",   "disegnata_non_letta",
    "prevolo",        "troncato", "password",    "modificato",
};

}  // namespace

std::string_view codice_stato_riga(StatoRiga stato) {
    return CODICI_STATO.at(static_cast<std::size_t>(stato));
}

std::string_view codice_motivo_riga(MotivoRiga motivo) {
    return CODICI_MOTIVO.at(static_cast<std::size_t>(motivo));
}

}  // namespace velocarta::blocco
