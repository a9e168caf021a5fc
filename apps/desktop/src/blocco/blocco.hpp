#pragma once
// Blocco: the batch, the managed state of up to 200 documents prepared, reviewed and exported
// together. Its rows and every field but the stop request are guarded by its mutex, which is
// held only for short bookkeeping and never while the session mutex is held (the reverse
// nesting is allowed: sessions are removed while it is held).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ingresso/documento_ingresso.hpp"
#include "ingresso/voce_non_trattata.hpp"
#include "review/review_decisions.hpp"
#include "state/codice_errore.hpp"
#include "state/selezione.hpp"
#include "testo/uuid.hpp"

namespace velocarta::blocco {

inline constexpr std::size_t MAX_RIGHE = 200;

enum class StatoRiga : std::uint8_t {
    in_attesa = 0,
    in_preparazione = 1,
    pronto = 2,
    fermo = 3,
    errore = 4,
    non_elaborato = 5,
    in_esportazione = 6,
    esportato = 7,
    esportato_a_mano = 8,
};

// Why a prepared row is stopped; sent in this order.
enum class MotivoRiga : std::uint8_t {
    rilevazione = 0,
    densita = 1,
    senza_testo = 2,
    ocr = 3,
    ocr_incompleta = 4,
    modulo = 5,
    disegnata = 6,
    disegnata_non_letta = 7,
    prevolo = 8,
    troncato = 9,
    password = 10,
    modificato = 11,
};

// The codes sent to the interface: the enumerators' own names.
std::string_view codice_stato_riga(StatoRiga stato);
std::string_view codice_motivo_riga(MotivoRiga motivo);
// Every code of each, in the enumerators' order: what the interface must have a text for.
std::span<const std::string_view> codici_stato_riga();
std::span<const std::string_view> codici_motivo_riga();

struct RigaBlocco {
    // Sent to the interface, in this order.
    std::uint32_t id = 0;
    std::string nome;
    StatoRiga stato = StatoRiga::in_attesa;
    std::set<MotivoRiga> motivi;
    std::optional<state::CodiceErrore> errore;
    std::optional<testo::Uuid> id_documento;
    bool firmato = false;
    std::uint32_t pagine = 0;
    std::optional<std::string> uscita;
    std::string verifica = "non_eseguita";
    std::string origine;
    bool da_foto = false;
    bool nome_cambiato = false;
    bool con_avviso = false;

    // Kept for the batch's own work, never sent.
    std::filesystem::path percorso;
    // The file the intake read at `percorso`, for the user's own PDF: read again only as that file.
    std::optional<sistema::Identita> identita;
    std::optional<std::string> chiave_doppione;
    std::optional<std::filesystem::path> cartella_origine;
    bool usa_cartella_origine = false;
    std::optional<std::string> impronta_file;
    std::optional<std::string> impronta_revisione;
    std::vector<review::TermineNome> termini_nome;
    std::optional<std::uint64_t> oscuramenti;
    std::vector<std::pair<std::string, std::uint64_t>> tipi_esportati;
    std::optional<state::Selezione> selezione_usata;
};

// A new row of the intake's document: waiting, nothing prepared, nothing exported.
RigaBlocco new_batch_row(const ingresso::DocumentoIngresso& documento, std::uint32_t id);

enum class StatoRapporto : std::uint8_t { salvato, da_risalvare, non_salvato };

// "salvato", "da_risalvare", "non_salvato".
std::string_view codice_stato_rapporto(StatoRapporto stato);

struct Rapporto {
    StatoRapporto stato = StatoRapporto::non_salvato;
    std::string nome;  // the saved report's file name, for `salvato`
};

// The fields under the batch mutex.
struct DatiBlocco {
    std::vector<RigaBlocco> righe;  // in the order they were added
    std::vector<ingresso::VoceNonTrattata> non_trattati;
    std::string lingua;
    std::vector<std::filesystem::path> cartelle_lavoro;
    std::optional<std::filesystem::path> cartella;
    std::optional<std::filesystem::path> sottocartella;
    // When the last export into `sottocartella` was stopped before its last row: the files it
    // wrote there. None after an export that went to its end.
    std::optional<std::uint32_t> export_fermato;
    std::optional<Rapporto> rapporto;
    // The selection the rows were prepared with (its `avviso` always none).
    std::optional<state::Selezione> selezione_congelata;
    std::uint64_t residui = 0;
    bool in_corso = false;
};

struct Blocco {
    Blocco() = default;
    Blocco(const Blocco&) = delete;
    Blocco& operator=(const Blocco&) = delete;

    std::mutex mutex;
    DatiBlocco dati;
    // Set by `blocco_ferma`, cleared when a preparation or an export starts; outside the mutex.
    std::atomic<bool> richiesta_ferma{false};
};

}  // namespace velocarta::blocco
