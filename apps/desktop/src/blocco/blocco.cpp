/*
 * Translates the batch's enumerators into text codes and turns intake documents into rows. An
 * enumerator's value is used directly as the index into its array, so the arrays must follow the
 * order of the enums in the header.
 */
#include "blocco/blocco.hpp"

#include <array>

namespace velocarta::blocco {
namespace {

// `StatoRiga::fermo` is 3 and picks the fourth entry, "fermo". A value past the end makes `.at()`
// throw std::out_of_range instead of reading beyond the array.
constexpr std::array<std::string_view, 9> CODICI_STATO{
    "in_attesa",       "in_preparazione", "pronto",           "fermo", "errore", "non_elaborato",
    "in_esportazione", "esportato",       "esportato_a_mano",
};

constexpr std::array<std::string_view, 12> CODICI_MOTIVO{
    "rilevazione",    "densita",  "senza_testo", "ocr",
    "ocr_incompleta", "modulo",   "disegnata",   "disegnata_non_letta",
    "prevolo",        "troncato", "password",    "modificato",
};

// `StatoRapporto` gives no explicit values, so they count from 0 in the order of declaration.
constexpr std::array<std::string_view, 3> CODICI_RAPPORTO{"salvato", "da_risalvare", "non_salvato"};

}  // namespace

std::string_view codice_stato_riga(StatoRiga stato) {
    return CODICI_STATO.at(static_cast<std::size_t>(stato));
}

std::string_view codice_motivo_riga(MotivoRiga motivo) {
    return CODICI_MOTIVO.at(static_cast<std::size_t>(motivo));
}

// The span refers to an array with static storage, so it stays valid for the whole run.
std::span<const std::string_view> codici_stato_riga() {
    return CODICI_STATO;
}

std::span<const std::string_view> codici_motivo_riga() {
    return CODICI_MOTIVO;
}

std::string_view codice_stato_rapporto(StatoRapporto stato) {
    return CODICI_RAPPORTO.at(static_cast<std::size_t>(stato));
}

// The id is taken as given; whether another row already has it is not checked here.
RigaBlocco new_batch_row(const ingresso::DocumentoIngresso& documento, std::uint32_t id) {
    RigaBlocco riga;
    riga.id = id;
    riga.nome = documento.nome;
    riga.origine = documento.origine;
    riga.percorso = documento.percorso;
    riga.identita = documento.identita;
    riga.chiave_doppione = documento.chiave_doppione;
    riga.cartella_origine = documento.cartella_origine;
    riga.usa_cartella_origine = documento.usa_cartella_origine;
    riga.da_foto = documento.da_foto;
    return riga;
}

}  // namespace velocarta::blocco
