#include "commands_ingresso/intake_job.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

#include "blocco/modelli_termini.hpp"
#include "blocco/nome_uscita.hpp"
#include "blocco/nomi_visualizzati.hpp"
#include "blocco/selezione_salvata.hpp"
#include "commands_ingresso/ingresso_blocco.hpp"
#include "commands_ingresso/intake_precondition.hpp"
#include "ingresso/cammino_cartella.hpp"
#include "ingresso/lavoro_ingresso.hpp"
#include "ingresso/percorsi.hpp"
#include "ingresso/stesso_file.hpp"
#include "ingresso/tipo_percorso.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "review/kind_boxes.hpp"
#include "testo/unicode.hpp"

namespace velocarta::commands_ingresso {
namespace {

namespace fs = std::filesystem;
using ingresso::LavoroIngresso;
using ingresso::ModoIngresso;

std::optional<fs::path> cartella_istanza(const ingresso::StatoIngresso& ingresso) {
    const auto* registro = std::get_if<ingresso::RegistroIstanza>(&ingresso.cartella_istanza);
    if (registro == nullptr) return std::nullopt;
    return registro->percorso;
}

// The instance root holds copies the intake made: the document commands treat what lies in it
// as the intake's, not the user's.
void registra_radice(state::AppState& stato, const fs::path& radice) {
    state::SessionLock sessioni(stato);
    auto& cartelle = sessioni.data().intake_folders;
    const bool nota = std::ranges::any_of(
        cartelle, [&](const fs::path& cartella) { return ingresso::same_path(cartella, radice); });
    if (!nota) cartelle.push_back(radice);
}

// One path given alone to be opened, naming (not through a link) a PDF or a photo: the only case
// that may open as one document instead of a batch.
bool candidato_singolo(ModoIngresso modo, const std::vector<fs::path>& percorsi) {
    if (modo != ModoIngresso::apertura || percorsi.size() != 1) return false;
    struct stat info {};
    if (::lstat(percorsi.front().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const auto genere = ingresso::file_kind_at_path(percorsi.front()).genere;
    return genere == ingresso::GenereFile::pdf || genere == ingresso::GenereFile::jpeg ||
           genere == ingresso::GenereFile::png;
}

// "g" and the job's number with at least five digits, made new with mode 0700; job numbers are
// never reused within a launch, so an existing folder of that name is a failure.
std::optional<fs::path> crea_cartella_lavoro(ingresso::StatoIngresso& ingresso,
                                             const fs::path& istanza) {
    const std::uint64_t numero = ingresso.contatore_lavori.fetch_add(1, std::memory_order_relaxed);
    char nome[32];
    std::snprintf(nome, sizeof nome, "g%05llu", static_cast<unsigned long long>(numero));
    fs::path cartella = istanza / nome;
    if (::mkdir(cartella.c_str(), 0700) != 0) return std::nullopt;
    return cartella;
}

// The user's own PDF opens only as the file the walk read.
std::expected<testo::Uuid, pdf::PdfEngineError> apri_e_registra(
    state::AppState& stato, const fs::path& percorso,
    const std::optional<sistema::Identita>& identita) {
    if (auto libreria = pdf::load_pdfium_library(); !libreria) {
        return std::unexpected(std::move(libreria.error()));
    }
    auto documento = ingresso::apri_pdf_stesso_file(percorso, identita);
    if (!documento) return std::unexpected(std::move(documento.error()));
    return state::register_document_session(stato, std::move(*documento), percorso);
}

// The one document taken opens for review. A PDF made from a photo keeps its work folder until
// the document is closed; the user's own PDF needs none.
EsitoLavoro apri_singolo(ingresso::StatoIngresso& ingresso, state::AppState& stato,
                         const LavoroIngresso& lavoro) {
    const ingresso::DocumentoIngresso& documento = lavoro.documenti.front();
    const auto id = apri_e_registra(stato, documento.percorso, documento.identita);
    if (!id) {
        ingresso::remove_path(lavoro.cartella_lavoro);
        if (id.error().kind == pdf::PdfEngineErrorKind::Protected) {
            state::set_pending_password(stato, documento.percorso, documento.identita);
            return std::unexpected(state::error_password_richiesta());
        }
        return std::unexpected(state::command_error_from_pdf(id.error()));
    }
    if (documento.usa_cartella_origine) {
        state::update_session_entry(stato, *id, documento.nome);
        state::set_export_folder(stato, *id, documento.cartella_origine);
        const std::lock_guard lock(ingresso.mutex_cartelle);
        ingresso.cartelle_lavoro.insert_or_assign(*id, lavoro.cartella_lavoro);
    } else {
        ingresso::remove_path(lavoro.cartella_lavoro);
    }
    auto sommario = state::document_summary(stato, *id);
    if (!sommario) return std::unexpected(std::move(sommario.error()));
    return EsitoIngresso{.esito = TipoEsito::singolo,
                         .documento = std::move(*sommario),
                         .blocco = std::nullopt,
                         .non_trattati = {},
                         .residui = lavoro.residui,
                         .documenti = 1,
                         .byte_estratti = lavoro.byte_estratti};
}

// Nothing was taken: the page lists what was refused, its names cleaned unless the saved
// selection switches the file-name box off. No batch rows exist to give terms, so the cleaning
// works with its detectors alone.
EsitoIngresso nessuno(const LavoroIngresso& lavoro, std::string_view lingua) {
    const auto selezione = blocco::read_saved_selection(blocco::selection_file_path());
    const auto pulizia =
        selezione.caselle_disattivate.contains(std::string(review::CODICE_NOMI_FILE))
            ? blocco::PuliziaNomi::spenta
            : blocco::PuliziaNomi::attiva;
    const auto indice = blocco::indice_lingua(lingua);
    const blocco::ModelliTermini modelli({});
    EsitoIngresso esito{.esito = TipoEsito::nessuno,
                        .documento = std::nullopt,
                        .blocco = std::nullopt,
                        .non_trattati = {},
                        .residui = lavoro.residui,
                        .documenti = 0,
                        .byte_estratti = lavoro.byte_estratti};
    esito.non_trattati.reserve(lavoro.non_trattati.size());
    for (const auto& voce : lavoro.non_trattati) {
        esito.non_trattati.push_back(
            blocco::clean_unprocessed_item(voce, modelli, pulizia, indice));
    }
    ingresso::remove_path(lavoro.cartella_lavoro);
    return esito;
}

}  // namespace

state::ErroreComando error_troppi_documenti(std::uint64_t scelti, std::uint64_t totale) {
    state::ErroreComando errore{"troppi documenti", "ingresso", INGRESSO_TROPPI_DOCUMENTI, {}};
    errore = state::command_error_count_param(std::move(errore), "scelti", scelti);
    errore = state::command_error_count_param(std::move(errore), "totale", totale);
    return state::command_error_count_param(std::move(errore), "max", blocco::MAX_RIGHE);
}

void store_batch_language(blocco::Blocco& blocco, std::string_view lingua) {
    if (lingua.empty()) return;
    const std::lock_guard lock(blocco.mutex);
    if (blocco.dati.lingua != lingua) blocco.dati.lingua = std::string(lingua);
}

std::string given_path_name(const fs::path& percorso) {
    std::string ultimo;
    for (const auto& componente : percorso) {
        if (!componente.empty()) ultimo = componente.native();  // a trailing separator is no name
    }
    if (ultimo.empty() || ultimo == "/" || ultimo == "." || ultimo == "..") return "?";
    return testo::utf8_ben_formato(ultimo);
}

EsitoLavoro intake_job(ingresso::StatoIngresso& ingresso, state::AppState& stato,
                       blocco::Blocco& blocco, const std::vector<fs::path>& percorsi,
                       ModoIngresso modo, std::string_view lingua) {
    if (auto preso = intake_precondition(ingresso, stato, blocco); !preso) {
        return std::unexpected(std::move(preso.error()));
    }
    const IntakeFlagRelease rilascio(ingresso);
    store_batch_language(blocco, lingua);

    const auto istanza = cartella_istanza(ingresso);
    if (!istanza) return std::unexpected(intake_error(INGRESSO_CARTELLA));
    registra_radice(stato, istanza->parent_path());
    const bool singolo = candidato_singolo(modo, percorsi);
    const auto cartella = crea_cartella_lavoro(ingresso, *istanza);
    if (!cartella) return std::unexpected(intake_error(INGRESSO_CARTELLA));

    LavoroIngresso lavoro(*cartella, ingresso.ferma);
    ingresso::EsitoCammino cammino;
    for (const auto& percorso : percorsi) {
        if (lavoro.fermato()) {
            cammino = std::unexpected(ingresso::FallimentoIngresso::interrotto());
            break;
        }
        const std::string nome = given_path_name(percorso);
        cammino = ingresso::walk_intake_folder(lavoro, percorso, nome, nome, 0);
        if (!cammino) break;
    }
    if (!cammino) {
        // The walk's own failure text stays out of the answer: it may name the user's files.
        ingresso::remove_path(lavoro.cartella_lavoro);
        const bool fermato = cammino.error().tipo == ingresso::FallimentoIngresso::Tipo::interrotto;
        return std::unexpected(intake_error(fermato ? INGRESSO_INTERROTTO : INGRESSO_CARTELLA));
    }

    if (lavoro.documenti.empty()) return nessuno(lavoro, lingua);
    if (lavoro.documenti.size() == 1 && singolo) return apri_singolo(ingresso, stato, lavoro);
    return intake_into_batch(blocco, stato, lavoro, modo);
}

std::expected<EsitoLavoro, std::string> run_intake_guarded(
    const IntakeJob& job, ingresso::StatoIngresso& ingresso, state::AppState& stato,
    blocco::Blocco& blocco, const std::vector<fs::path>& percorsi, ModoIngresso modo,
    std::string_view lingua) {
    // A job that throws must still be answered; the guards it holds released everything on the
    // way out, so only its text is left to report.
    try {
        return job(ingresso, stato, blocco, percorsi, modo, lingua);
    } catch (const std::exception& errore) {
        return std::unexpected(std::string(errore.what()));
    } catch (...) {
        return std::unexpected(std::string("eccezione sconosciuta"));
    }
}

}  // namespace velocarta::commands_ingresso
