#pragma once
// The batch view every batch command answers with, the row view the event "blocco-riga" carries
// when one row changes, and their JSON forms, keys in the order the interface reads them.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "ingresso/voce_non_trattata.hpp"
#include "runtime/request.hpp"
#include "state/selezione.hpp"
#include "testo/uuid.hpp"

namespace velocarta::blocco {

inline constexpr std::string_view EVENTO_RIGA = "blocco-riga";

// What the interface sees of a row.
struct VistaRiga {
    std::uint32_t id = 0;
    std::string nome;
    StatoRiga stato = StatoRiga::in_attesa;
    std::set<MotivoRiga> motivi;
    std::optional<state::CodiceErrore> errore;
    std::optional<testo::Uuid> id_documento;
    bool firmato = false;
    std::uint32_t pagine = 0;
    std::optional<std::string> uscita;
    std::string verifica;
    std::string origine;
    bool da_foto = false;
    bool nome_cambiato = false;
    bool con_avviso = false;
};

VistaRiga batch_row_view(const RigaBlocco& riga);

struct VistaBlocco {
    std::vector<VistaRiga> righe;
    bool in_corso = false;
    std::optional<state::Selezione> selezione_congelata;  // its `avviso` none
    std::optional<StatoRapporto> rapporto;
    std::optional<std::string> nome_rapporto;     // for a saved report
    std::optional<std::string> sottocartella;     // the last component, as valid UTF-8
    std::optional<std::uint32_t> export_fermato;  // files written by an export stopped early
    std::vector<ingresso::VoceNonTrattata> non_trattati;  // names cleaned
    std::uint64_t residui = 0;
    std::uint64_t nomi_cambiati = 0;
};

// Takes the batch mutex for the whole construction: the caller must not hold it.
VistaBlocco build_batch_view(Blocco& blocco);
// The same over the batch's data, for a caller that holds the mutex.
VistaBlocco build_batch_view(const DatiBlocco& dati);

// {id, nome, stato, motivi (in their order), errore, id_documento, firmato, pagine, uscita,
// verifica, origine, da_foto, nome_cambiato, con_avviso}.
nlohmann::ordered_json serialize_batch_row(const VistaRiga& riga);
// {righe, in_corso, selezione_congelata, rapporto, nome_rapporto, sottocartella, export_fermato,
// max_file, non_trattati, residui, nomi_cambiati}.
nlohmann::ordered_json serialize_batch_view(const VistaBlocco& vista);

// Sends "blocco-riga" with the row view; false when it could not be sent, which every caller
// ignores (the view each command answers at its end carries the same data). Never call it with
// the batch mutex held.
bool emit_batch_row(const runtime::AppHandle& app, const VistaRiga& riga);

}  // namespace velocarta::blocco
