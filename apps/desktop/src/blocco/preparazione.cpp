#include "blocco/preparazione.hpp"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analyze_document.hpp"
#include "blocco/avanzamento_blocco.hpp"
#include "blocco/azzeramento.hpp"
#include "blocco/controlli_blocco.hpp"
#include "blocco/impronte.hpp"
#include "blocco/lettura_file.hpp"
#include "blocco/nome_uscita.hpp"
#include "blocco/nomi_visualizzati.hpp"
#include "ingresso/stesso_file.hpp"
#include "modello_nomi/impronta_file.hpp"
#include "pdfium/document.hpp"
#include "pdfium/signature_tail.hpp"
#include "prevolo/prevolo.hpp"
#include "review/kind_boxes.hpp"
#include "review/review_decisions.hpp"
#include "review/review_state.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::blocco {
namespace {

// Repairs the batch when the job leaves by an exception once it has claimed the batch: rows in
// preparation are left unprepared and the batch is free again. The session opened for the row
// goes too: no row links it any more, so nothing could ever close it.
class RiparaSeInterrotto {
  public:
    RiparaSeInterrotto(Blocco& blocco, state::AppState& stato)
        : blocco_(blocco), stato_(stato), eccezioni_(std::uncaught_exceptions()) {}
    ~RiparaSeInterrotto() {
        if (std::uncaught_exceptions() <= eccezioni_) return;
        recover_batch_after_failure(blocco_);
        if (documento) state::remove_document_session(stato_, *documento);
    }
    RiparaSeInterrotto(const RiparaSeInterrotto&) = delete;
    RiparaSeInterrotto& operator=(const RiparaSeInterrotto&) = delete;

    // The session of the row in preparation, once opened.
    std::optional<testo::Uuid> documento;

  private:
    Blocco& blocco_;
    state::AppState& stato_;
    int eccezioni_;
};

// What the job took of a row when it started on it.
struct RigaPresa {
    std::uint32_t id = 0;
    std::filesystem::path percorso;
    std::optional<sistema::Identita> identita;
    std::string nome;
    std::optional<std::filesystem::path> cartella_origine;
    bool usa_cartella_origine = false;
    VistaRiga vista;
};

// What the preparation found, stored in the row at the end.
struct Esito {
    bool errore = false;  // the file could not be read or opened
    std::set<MotivoRiga> motivi;
    std::optional<state::CodiceErrore> codice_errore;
    std::optional<testo::Uuid> id_documento;
    bool firmato = false;
    std::uint32_t pagine = 0;
    std::optional<std::string> impronta_file;
    std::optional<std::string> impronta_revisione;
    std::vector<review::TermineNome> termini;
};

bool pulizia_attiva(const state::Selezione& selezione) {
    return pulizia_nomi(selezione) == PuliziaNomi::attiva;
}

template <typename Termini>
bool nome_cambiato(const RigaBlocco& riga, const Termini& termini, bool pulizia) {
    return export_output_name(riga.nome, termini, pulizia, nome_di_ripiego(riga),
                              std::uint64_t{riga.id} + 1, indice_lingua(""))
        .changed;
}

// The first waiting row, now in preparation; none when no row waits.
std::optional<RigaPresa> prendi_riga(Blocco& blocco) {
    const std::lock_guard lock(blocco.mutex);
    for (auto& riga : blocco.dati.righe) {
        if (riga.stato != StatoRiga::in_attesa) continue;
        riga.stato = StatoRiga::in_preparazione;
        return RigaPresa{riga.id,
                         riga.percorso,
                         riga.identita,
                         riga.nome,
                         riga.cartella_origine,
                         riga.usa_cartella_origine,
                         batch_row_view(riga)};
    }
    return std::nullopt;
}

// The file's bytes, read once: signature, tail and fingerprint. They are gone before PDFium
// opens the file from its path, so a large document is never held twice. Both reads take the
// file only as the one the intake read.
struct LetturaFile {
    pdf::SignatureAndTail firma;
    std::string impronta;
};

std::optional<LetturaFile> leggi_sorgente(const std::filesystem::path& percorso,
                                          const std::optional<sistema::Identita>& identita) {
    auto contenuto = leggi_file_intero(percorso, identita);
    if (!contenuto) return std::nullopt;
    const std::span<const std::uint8_t> byte(
        reinterpret_cast<const std::uint8_t*>(contenuto->data()), contenuto->size());
    return LetturaFile{pdf::check_signature_and_tail(byte),
                       modello_nomi::sha256_esadecimale(*contenuto)};
}

// Runs `lavoro` on the session in one interactive section; false when the session is gone.
template <typename Lavoro>
bool con_sessione(state::AppState& stato, const testo::Uuid& id, Lavoro&& lavoro) {
    auto sezione = state::lock_sessions_foreground(stato);
    auto* sessione = sezione.data().find(id);
    if (sessione == nullptr) return false;
    lavoro(*sessione);
    return true;
}

bool prevolo_segnala(state::AppState& stato, const testo::Uuid& id) {
    const auto misura = prevolo::esegui_prevolo(stato, id, DPI_PREVOLO);
    return !misura || misura->pages_failed > 0 ||
           !prevolo::filtra_zone_prevolo(misura->zones).empty();
}

Esito prepara_documento(state::AppState& stato, const RigaPresa& presa,
                        const state::Selezione& selezione,
                        const analysis::AnalysisServices& services,
                        std::optional<testo::Uuid>& aperto) {
    Esito esito;
    const auto lettura = leggi_sorgente(presa.percorso, presa.identita);
    if (!lettura) {
        esito.errore = true;
        esito.codice_errore = state::CodiceErrore("file_non_trovato");
        return esito;
    }
    esito.impronta_file = lettura->impronta;

    auto documento = ingresso::apri_pdf_stesso_file(presa.percorso, presa.identita);
    std::expected<testo::Uuid, pdf::PdfEngineError> registrato =
        documento ? state::register_document_session(stato, std::move(*documento), presa.percorso)
                  : std::unexpected(std::move(documento.error()));
    if (!registrato) {
        if (registrato.error().kind == pdf::PdfEngineErrorKind::Protected) {
            esito.motivi = {MotivoRiga::password};
        } else {
            esito.errore = true;
            esito.codice_errore = state::command_error_from_pdf(registrato.error()).code;
        }
        return esito;
    }
    const testo::Uuid id = *registrato;
    aperto = id;
    esito.id_documento = id;
    esito.firmato = lettura->firma.firmato;
    bool modulo_escluso = false;
    con_sessione(stato, id, [&](state::DocumentSession& sessione) {
        esito.pagine = pdf::pdf_page_count(sessione.pdf);
        modulo_escluso = sessione.pdf.form_left_out();
    });

    const bool analizzato =
        analysis::analyze_document(stato, id, analysis::ProgressSlot::batch, services).has_value();

    con_sessione(stato, id, [&](state::DocumentSession& sessione) {
        review::apply_batch_selection(sessione, selezione);
        esito.motivi = row_reasons(sessione);
        esito.termini = review::file_name_kinds(sessione.entities, selezione.caselle_disattivate);
    });
    if (!analizzato) esito.motivi.insert(MotivoRiga::rilevazione);

    if (prevolo_segnala(stato, id)) esito.motivi.insert(MotivoRiga::prevolo);
    // A form left out is read as drawn: the row waits for a look, as a damaged file does.
    if (lettura->firma.troncato || modulo_escluso) esito.motivi.insert(MotivoRiga::troncato);

    con_sessione(stato, id, [&](state::DocumentSession& sessione) {
        esito.impronta_revisione = review_fingerprint(sessione);
    });
    // A document the intake made (from a photo, out of an archive) is offered for export beside
    // where it came from, not in the work folder; and it shows the name the user knows.
    if (presa.usa_cartella_origine) state::set_export_folder(stato, id, presa.cartella_origine);
    const auto ultimo = presa.percorso.filename();
    if (ultimo.empty() || ultimo.string() != presa.nome) {
        state::update_session_entry(stato, id, presa.nome);
    }
    return esito;
}

// Stores the outcome in the row and answers its view; none when the row is gone, whose session
// then goes too.
std::optional<VistaRiga> registra_esito(Blocco& blocco, state::AppState& stato,
                                        std::uint32_t id_riga, Esito esito,
                                        const state::Selezione& selezione) {
    const std::lock_guard lock(blocco.mutex);
    for (auto& riga : blocco.dati.righe) {
        if (riga.id != id_riga) continue;
        riga.stato = esito.errore           ? StatoRiga::errore
                     : esito.motivi.empty() ? StatoRiga::pronto
                                            : StatoRiga::fermo;
        riga.motivi = std::move(esito.motivi);
        riga.errore = std::move(esito.codice_errore);
        riga.id_documento = esito.id_documento;
        riga.firmato = esito.firmato;
        riga.pagine = esito.pagine;
        riga.impronta_file = std::move(esito.impronta_file);
        riga.impronta_revisione = std::move(esito.impronta_revisione);
        riga.termini_nome = std::move(esito.termini);
        riga.nome_cambiato = nome_cambiato(riga, riga.termini_nome, pulizia_attiva(selezione));
        return batch_row_view(riga);
    }
    if (esito.id_documento) state::remove_document_session(stato, *esito.id_documento);
    return std::nullopt;
}

// Freezes the selection and marks the batch busy; `occupato` when a job runs.
std::expected<void, ErroreBlocco> inizia(Blocco& blocco, state::AppState& stato,
                                         const state::Selezione& selezione) {
    const std::lock_guard lock(blocco.mutex);
    auto& dati = blocco.dati;
    if (dati.in_corso) return std::unexpected(ErroreBlocco::occupato);
    if (dati.selezione_congelata && selezione_diversa(*dati.selezione_congelata, selezione)) {
        reset_for_new_selection(stato, dati);
    }
    dati.selezione_congelata =
        state::Selezione{selezione.caselle_disattivate, selezione.privacy_massima, std::nullopt};
    dati.in_corso = true;
    for (auto& riga : dati.righe) {
        if (riga.stato == StatoRiga::non_elaborato) riga.stato = StatoRiga::in_attesa;
    }
    return {};
}

// The batch is free again; every name is judged once more with the terms of all rows, and the
// rows not reached are left out. Answers those rows' views.
std::vector<VistaRiga> concludi(Blocco& blocco, const state::Selezione& selezione) {
    const std::lock_guard lock(blocco.mutex);
    auto& dati = blocco.dati;
    dati.in_corso = false;
    const ModelliTermini tutti(collect_name_terms(dati.righe));
    const bool pulizia = pulizia_attiva(selezione);
    std::vector<VistaRiga> tralasciate;
    for (auto& riga : dati.righe) {
        if (riga.stato == StatoRiga::pronto || riga.stato == StatoRiga::fermo) {
            riga.nome_cambiato = nome_cambiato(riga, tutti, pulizia);
        } else if (riga.stato == StatoRiga::in_attesa) {
            riga.stato = StatoRiga::non_elaborato;
            tralasciate.push_back(batch_row_view(riga));
        }
    }
    return tralasciate;
}

}  // namespace

std::set<MotivoRiga> row_reasons(const state::DocumentSession& sessione) {
    std::set<MotivoRiga> motivi;
    if (sessione.detection_state != state::StatoRilevazione::conclusa ||
        sessione.pages_not_analyzed != 0) {
        motivi.insert(MotivoRiga::rilevazione);
    }
    if (!review::pagine_dense(sessione.entities).empty()) motivi.insert(MotivoRiga::densita);
    if (!sessione.pages_without_text.empty()) motivi.insert(MotivoRiga::senza_testo);
    if (!sessione.pages_ocr.empty()) motivi.insert(MotivoRiga::ocr);
    if (!sessione.pages_ocr_incomplete.empty()) motivi.insert(MotivoRiga::ocr_incompleta);
    if (sessione.filled_form_fields != 0) motivi.insert(MotivoRiga::modulo);
    if (!sessione.pages_drawn_data.empty()) motivi.insert(MotivoRiga::disegnata);
    if (!sessione.pages_drawn_unread.empty() || !sessione.pages_ink_unread.empty()) {
        motivi.insert(MotivoRiga::disegnata_non_letta);
    }
    return motivi;
}

std::expected<VistaBlocco, ErroreBlocco> batch_prepare_worker(
    const state::Selezione& selezione, const std::shared_ptr<Blocco>& blocco,
    state::AppState& stato, const runtime::AppHandle& app,
    const analysis::AnalysisServices& services) {
    stato.batch_sink.install(batch_progress_sink(app, blocco));
    if (auto iniziato = inizia(*blocco, stato, selezione); !iniziato) {
        return std::unexpected(iniziato.error());
    }
    RiparaSeInterrotto riparazione(*blocco, stato);
    // A stop asked for while no preparation ran is not meant for this one.
    blocco->richiesta_ferma.store(false);

    while (auto presa = prendi_riga(*blocco)) {
        emit_batch_row(app, presa->vista);
        auto esito = prepara_documento(stato, *presa, selezione, services, riparazione.documento);
        const auto vista = registra_esito(*blocco, stato, presa->id, std::move(esito), selezione);
        // The row links its session now (or the session went with a row that is gone).
        riparazione.documento.reset();
        if (vista) emit_batch_row(app, *vista);
        if (blocco->richiesta_ferma.load()) break;
    }

    for (const auto& vista : concludi(*blocco, selezione)) emit_batch_row(app, vista);
    return build_batch_view(*blocco);
}

}  // namespace velocarta::blocco
