/*
 * Copies the batch's data into a view that holds everything the interface needs, then turns that
 * view into JSON. The copy is made under the batch mutex and the JSON is built from it afterwards
 * with no lock, so serializing never holds up work on the batch. A single row follows the same
 * path by itself when it goes out as an event, through the same row functions as the full view, so
 * both forms of a row have the same keys.
 */
#include "blocco/vista_blocco.hpp"

#include <mutex>

#include "blocco/nome_uscita.hpp"
#include "blocco/nomi_visualizzati.hpp"
#include "blocco/selezione_salvata.hpp"
#include "runtime/emit_event.hpp"
#include "testo/unicode.hpp"

namespace velocarta::blocco {
namespace {

// An empty optional becomes JSON null instead of a missing key, so the object has the same keys
// whatever the data.
template <typename T>
nlohmann::ordered_json o_null(const std::optional<T>& valore) {
    return valore ? nlohmann::ordered_json(*valore) : nlohmann::ordered_json(nullptr);
}

// The folder's own name; a trailing separator does not make it empty.
std::string ultimo_componente(const std::filesystem::path& percorso) {
    // The last non-empty component wins: "/a/b/" is walked as "/", "a", "b", "" and gives "b". An
    // empty path gives an empty string.
    std::string ultimo;
    for (const auto& componente : percorso) {
        if (!componente.empty()) ultimo = componente.string();
    }
    // A file name may hold bytes that are not UTF-8, and the JSON library by default throws when
    // it writes such a string out.
    return testo::utf8_ben_formato(ultimo);
}

}  // namespace

// A field added to VistaRiga must be added here too: one left out compiles and silently keeps its
// default. The initializers have to follow the order of declaration.
VistaRiga batch_row_view(const RigaBlocco& riga) {
    return VistaRiga{.id = riga.id,
                     .nome = riga.nome,
                     .stato = riga.stato,
                     .motivi = riga.motivi,
                     .errore = riga.errore,
                     .id_documento = riga.id_documento,
                     .firmato = riga.firmato,
                     .pagine = riga.pagine,
                     .uscita = riga.uscita,
                     .verifica = riga.verifica,
                     .origine = riga.origine,
                     .da_foto = riga.da_foto,
                     .nome_cambiato = riga.nome_cambiato,
                     .con_avviso = riga.con_avviso};
}

VistaBlocco build_batch_view(Blocco& blocco) {
    // Held until the returned view is complete, so rows, counts and flags belong to the same
    // moment. The overload called below takes no lock itself.
    const std::lock_guard lock(blocco.mutex);
    return build_batch_view(blocco.dati);
}

VistaBlocco build_batch_view(const DatiBlocco& dati) {
    VistaBlocco vista;
    // The inputs for cleaning the names are made once, before the loop, from the whole batch: the
    // frozen selection, the terms collected from all the rows, and the language. Each unprocessed
    // item is then cleaned with the same ones.
    const auto pulizia = pulizia_nomi(dati.selezione_congelata);
    const ModelliTermini modelli(collect_name_terms(dati.righe));
    const auto lingua = indice_lingua(dati.lingua);
    vista.non_trattati.reserve(dati.non_trattati.size());
    for (const auto& voce : dati.non_trattati) {
        vista.non_trattati.push_back(clean_unprocessed_item(voce, modelli, pulizia, lingua));
    }
    vista.righe.reserve(dati.righe.size());
    for (const auto& riga : dati.righe) {
        vista.righe.push_back(batch_row_view(riga));
        // Counted from the rows being copied, so the total agrees with the flags in the same view:
        // three rows, two of them flagged, give 2.
        if (riga.nome_cambiato) ++vista.nomi_cambiati;
    }
    if (dati.selezione_congelata) {
        vista.selezione_congelata = selection_record(*dati.selezione_congelata, std::nullopt);
    }
    if (dati.rapporto) {
        vista.rapporto = dati.rapporto->stato;
        // A report in another state still shows that state, but its name stays none and becomes
        // null in the JSON.
        if (dati.rapporto->stato == StatoRapporto::salvato)
            vista.nome_rapporto = dati.rapporto->nome;
    }
    if (dati.sottocartella) vista.sottocartella = ultimo_componente(*dati.sottocartella);
    vista.export_fermato = dati.export_fermato;
    vista.residui = dati.residui;
    vista.in_corso = dati.in_corso;
    return vista;
}

nlohmann::ordered_json serialize_batch_row(const VistaRiga& riga) {
    auto motivi = nlohmann::ordered_json::array();
    // The reasons come from a std::set, so they are in ascending order without duplicates,
    // whatever the order they were added in. A row with no reasons gives an empty array, not null.
    for (const auto motivo : riga.motivi) motivi.push_back(codice_motivo_riga(motivo));
    // ordered_json keeps keys in the order of insertion, so moving an assignment below changes the
    // order in the output.
    nlohmann::ordered_json json;
    json["id"] = riga.id;
    json["nome"] = riga.nome;
    json["stato"] = codice_stato_riga(riga.stato);
    json["motivi"] = std::move(motivi);
    json["errore"] = riga.errore ? nlohmann::ordered_json(riga.errore->testo())
                                 : nlohmann::ordered_json(nullptr);
    json["id_documento"] = riga.id_documento
                               ? nlohmann::ordered_json(testo::testo_uuid(*riga.id_documento))
                               : nlohmann::ordered_json(nullptr);
    json["firmato"] = riga.firmato;
    json["pagine"] = riga.pagine;
    json["uscita"] = o_null(riga.uscita);
    json["verifica"] = riga.verifica;
    json["origine"] = riga.origine;
    json["da_foto"] = riga.da_foto;
    json["nome_cambiato"] = riga.nome_cambiato;
    json["con_avviso"] = riga.con_avviso;
    return json;
}

nlohmann::ordered_json serialize_batch_view(const VistaBlocco& vista) {
    auto righe = nlohmann::ordered_json::array();
    for (const auto& riga : vista.righe) righe.push_back(serialize_batch_row(riga));
    nlohmann::ordered_json json;
    json["righe"] = std::move(righe);
    json["in_corso"] = vista.in_corso;
    json["selezione_congelata"] = vista.selezione_congelata
                                      ? serialize_selection(*vista.selezione_congelata)
                                      : nlohmann::ordered_json(nullptr);
    json["rapporto"] = vista.rapporto
                           ? nlohmann::ordered_json(codice_stato_rapporto(*vista.rapporto))
                           : nlohmann::ordered_json(nullptr);
    json["nome_rapporto"] = o_null(vista.nome_rapporto);
    json["sottocartella"] = o_null(vista.sottocartella);
    // Zero and null differ here: 0 is an export stopped before it wrote a file, null means that no
    // early stop is recorded.
    json["export_fermato"] = vista.export_fermato ? nlohmann::ordered_json(*vista.export_fermato)
                                                  : nlohmann::ordered_json(nullptr);
    json["max_file"] = MAX_RIGHE;
    json["non_trattati"] = ingresso::serialize_not_handled(vista.non_trattati);
    json["residui"] = vista.residui;
    json["nomi_cambiati"] = vista.nomi_cambiati;
    return json;
}

// Needs only the finished view, so a caller can copy the row under the mutex, release it and then
// send.
bool emit_batch_row(const runtime::AppHandle& app, const VistaRiga& riga) {
    return runtime::emit_event(app, EVENTO_RIGA, serialize_batch_row(riga));
}

}  // namespace velocarta::blocco
