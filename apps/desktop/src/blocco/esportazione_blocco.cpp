#include "blocco/esportazione_blocco.hpp"

#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <utility>
#include <variant>

#include "blocco/controlli_blocco.hpp"
#include "blocco/esito_export.hpp"
#include "blocco/impronte.hpp"
#include "blocco/nome_uscita.hpp"
#include "blocco/nomi_visualizzati.hpp"
#include "blocco/preparazione.hpp"
#include "blocco/scrittura_rapporto.hpp"
#include "esportazione/ispezione_struttura.hpp"
#include "redazione/esporta.hpp"
#include "review/kind_boxes.hpp"
#include "state/tenuta_lunga.hpp"
#include "testo/unicode.hpp"

namespace velocarta::blocco {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view PREFISSO_SOTTOCARTELLA = "Velocarta ";
constexpr std::string_view ESTENSIONE_PDF = "pdf";

// What the export copies of a row when it takes it up.
struct RigaPresa {
    std::uint32_t id = 0;
    bool con_avviso = false;
    std::string stem;  // without the suffix
    fs::path percorso;
    std::optional<sistema::Identita> identita;
    std::optional<std::string> impronta_file;
    std::optional<std::string> impronta_revisione;
    std::optional<testo::Uuid> documento;
};

struct FileScritto {
    std::string nome;  // in the sub-folder
    std::uint64_t dipinti = 0;
    std::vector<std::pair<std::string, std::uint64_t>> tipi;
    bool verificato = false;
};

// Another file took the name after the existence test: the next name is tried.
struct NomePreso {};

// The export was stopped in the middle of the row (the program is ending): no file of it
// stays, and the row is as it was before the export took it.
struct Interrotta {};

// A row's outcome: its file, the code it failed with, or its export stopped.
using EsitoRiga = std::variant<FileScritto, state::CodiceErrore, Interrotta>;
using EsitoCandidato = std::variant<FileScritto, NomePreso, state::CodiceErrore, Interrotta>;

const RigaBlocco* trova(const DatiBlocco& dati, std::uint32_t id) {
    for (const auto& riga : dati.righe) {
        if (riga.id == id) return &riga;
    }
    return nullptr;
}

RigaBlocco* trova(DatiBlocco& dati, std::uint32_t id) {
    return const_cast<RigaBlocco*>(trova(std::as_const(dati), id));
}

// Steps of the request's checks that look at the rows; the caller holds the batch mutex.
std::expected<void, ErroreBlocco> controlla_righe(const DatiBlocco& dati,
                                                  const RichiestaEsportazione& richiesta) {
    std::set<std::uint32_t> viste;
    for (const auto id : richiesta.ids) {
        const auto* riga = trova(dati, id);
        if (riga == nullptr) return std::unexpected(ErroreBlocco::riga_sconosciuta);
        if (riga->stato != StatoRiga::pronto || !viste.insert(id).second) {
            return std::unexpected(ErroreBlocco::riga_non_pronta);
        }
    }
    const std::set<MotivoRiga> solo_disegnata{MotivoRiga::disegnata};
    for (const auto id : richiesta.ids_avviso) {
        const auto* riga = trova(dati, id);
        if (riga == nullptr) return std::unexpected(ErroreBlocco::riga_sconosciuta);
        if (riga->stato != StatoRiga::fermo || riga->motivi != solo_disegnata ||
            !riga->id_documento || !viste.insert(id).second) {
            return std::unexpected(ErroreBlocco::riga_non_pronta);
        }
    }
    return {};
}

std::expected<void, ErroreBlocco> controlla_richiesta(const DatiBlocco& dati,
                                                      const RichiestaEsportazione& richiesta) {
    if (dati.in_corso) return std::unexpected(ErroreBlocco::occupato);
    if (!dati.cartella) return std::unexpected(ErroreBlocco::nessuna_cartella);
    if (!dati.selezione_congelata) return std::unexpected(ErroreBlocco::nessuna_preparazione);
    if (richiesta.ids.empty() && richiesta.ids_avviso.empty()) {
        return std::unexpected(ErroreBlocco::nessun_pronto);
    }
    return controlla_righe(dati, richiesta);
}

// Puts the row in export and copies what its export needs; none when the row is gone.
std::optional<RigaPresa> prendi_riga(Blocco& blocco, std::uint32_t id, bool con_avviso,
                                     std::string_view lingua, const state::Selezione& congelata,
                                     VistaRiga& vista) {
    const std::lock_guard lock(blocco.mutex);
    auto& dati = blocco.dati;
    auto* riga = trova(dati, id);
    if (riga == nullptr) return std::nullopt;
    const auto termini = collect_name_terms(dati.righe);  // the row's own among them
    const bool pulizia = pulizia_nomi(congelata) == PuliziaNomi::attiva;
    RigaPresa presa{
        .id = id,
        .con_avviso = con_avviso,
        .stem = export_output_name(riga->nome, termini, pulizia, nome_di_ripiego(*riga),
                                   std::uint64_t{riga->id} + 1, indice_lingua(lingua))
                    .stem,
        .percorso = riga->percorso,
        .identita = riga->identita,
        .impronta_file = riga->impronta_file,
        .impronta_revisione = riga->impronta_revisione,
        .documento = riga->id_documento,
    };
    riga->stato = StatoRiga::in_esportazione;
    vista = batch_row_view(*riga);
    return presa;
}

// The reasons the document gives now still allow the export: none, or for a row accepted with
// a warning exactly the one it was accepted with.
bool motivi_accettabili(const std::set<MotivoRiga>& motivi, bool con_avviso) {
    if (motivi.empty()) return true;
    return con_avviso && motivi == std::set<MotivoRiga>{MotivoRiga::disegnata};
}

// The session's kind boxes switched off, and its privacy, are those the rows were prepared
// with. The file-name box switches no kind in a session, so it is compared on neither side.
bool selezione_invariata(const state::DocumentSession& sessione,
                         const state::Selezione& congelata) {
    std::set<std::string> spente;
    for (const auto& casella : review::batch_check_boxes()) {
        if (casella.code == review::CODICE_NOMI_FILE) continue;
        if (sessione.disabled_boxes.contains(std::string(casella.label))) {
            spente.emplace(casella.label);
        }
    }
    auto attese = review::batch_name_match(congelata.caselle_disattivate);
    attese.erase(std::string(review::ETICHETTA_NOMI_FILE));
    return spente == attese && sessione.privacy_massima == congelata.privacy_massima;
}

// The export core met an entry at the destination when it published.
bool nome_preso(const esportazione::ExportError& errore, const fs::path& destinazione) {
    const auto* io = std::get_if<esportazione::ExportError::Io>(&errore.variante);
    return io != nullptr && io->error.codice == std::errc::file_exists && io->path == destinazione;
}

// Checks the row against its document once more and exports it to `destinazione`, all under
// one hold of the session mutex, so nothing changes the document between the two.
EsitoCandidato esporta_candidato(state::AppState& stato, const RigaPresa& presa,
                                 const RichiestaEsportazione& richiesta,
                                 const state::Selezione& congelata, const fs::path& destinazione,
                                 std::stop_token fermata) {
    auto sezione = state::lock_sessions_foreground(stato);
    // The section only reads, the original's fingerprint and the export among it: a page loaded
    // anew reads beside it.
    const state::TenutaLunga tenuta(stato, sezione);
    auto* sessione = sezione.data().find(*presa.documento);
    if (sessione == nullptr) return state::CodiceErrore("documento_sconosciuto");
    if (sessione->detection_state != state::StatoRilevazione::conclusa &&
        sessione->detection_state != state::StatoRilevazione::fallita) {
        return state::CodiceErrore("rilevazione_non_conclusa");
    }
    if (!motivi_accettabili(row_reasons(*sessione), presa.con_avviso) ||
        !selezione_invariata(*sessione, congelata) || !presa.impronta_revisione ||
        review_fingerprint(*sessione) != *presa.impronta_revisione) {
        return state::CodiceErrore("blocco_non_piu_pronto");
    }
    const auto impronta = file_fingerprint(presa.percorso, presa.identita);
    if (!impronta || !presa.impronta_file || *impronta != *presa.impronta_file) {
        return state::CodiceErrore("originale_cambiato");
    }
    auto tipi = redactions_per_kind(*sessione);
    const esportazione::ExportOptions opzioni{.privacy_massima = sessione->privacy_massima,
                                              .no_clobber = true};
    auto esito = redazione::export_redacted_pdf(sessione->pdf, sessione->ocr_words, sessione->path,
                                                sessione->redactions, richiesta.dpi, opzioni,
                                                destinazione, {.fermata = std::move(fermata)});
    if (!esito) {
        if (nome_preso(esito.error(), destinazione)) return NomePreso{};
        if (std::holds_alternative<esportazione::ExportError::Interrupted>(
                esito.error().variante)) {
            return Interrotta{};
        }
        return export_error_code(esito.error()).code;
    }
    return FileScritto{.nome = destinazione.filename().string(),
                       .dipinti = esito->redactions_painted,
                       .tipi = std::move(tipi)};
}

// Tries the row's names in order, skipping every one an entry already has (in any case), and
// exports under the first free one.
EsitoRiga esporta_riga(state::AppState& stato, const RigaPresa& presa,
                       const RichiestaEsportazione& richiesta, const state::Selezione& congelata,
                       const fs::path& sottocartella, const PrimaDellaPubblicazione& prima,
                       const std::stop_token& fermata) {
    if (!presa.documento) return state::CodiceErrore("blocco_non_piu_pronto");
    const auto presenti = nomi_minuscoli(sottocartella);
    const auto stem = presa.stem + richiesta.suffisso;
    for (std::uint32_t n = 1; n <= NOMI_TENTATI; ++n) {
        const auto nome = nome_numerato(stem, n, ESTENSIONE_PDF);
        if (presenti.contains(testo::minuscolo(nome))) continue;
        const auto destinazione = sottocartella / nome;
        if (voce_presente(destinazione)) continue;
        if (prima) prima(destinazione);
        auto esito = esporta_candidato(stato, presa, richiesta, congelata, destinazione, fermata);
        if (std::holds_alternative<NomePreso>(esito)) continue;
        if (std::holds_alternative<Interrotta>(esito)) return Interrotta{};
        if (auto* codice = std::get_if<state::CodiceErrore>(&esito)) return *codice;
        auto scritto = std::get<FileScritto>(std::move(esito));
        const auto report = esportazione::inspect_pdf_structure(destinazione);
        scritto.verificato = report && !esportazione::ha_struttura_vietata(*report);
        return scritto;
    }
    return state::CodiceErrore("export_io");
}

// Records the outcome in the row and answers its view; a written row's document is closed
// (the one place the session mutex is taken inside the batch mutex).
std::optional<VistaRiga> registra_esito(Blocco& blocco, state::AppState& stato,
                                        const RigaPresa& presa, const EsitoRiga& esito,
                                        const state::Selezione& congelata) {
    const std::lock_guard lock(blocco.mutex);
    const auto* scritto = std::get_if<FileScritto>(&esito);
    if (scritto != nullptr) state::remove_document_session(stato, *presa.documento);
    auto* riga = trova(blocco.dati, presa.id);
    if (riga == nullptr) return std::nullopt;
    if (std::holds_alternative<Interrotta>(esito)) {
        // Not exported: ready again, or stopped with the one reason it was accepted with.
        riga->stato = presa.con_avviso ? StatoRiga::fermo : StatoRiga::pronto;
        return batch_row_view(*riga);
    }
    if (scritto == nullptr) {
        riga->stato = StatoRiga::errore;
        riga->errore = std::get<state::CodiceErrore>(esito);
        return batch_row_view(*riga);
    }
    riga->uscita = scritto->nome;
    riga->con_avviso = presa.con_avviso;
    riga->oscuramenti = scritto->dipinti;
    riga->tipi_esportati = scritto->tipi;
    riga->selezione_usata =
        state::Selezione{congelata.caselle_disattivate, congelata.privacy_massima, std::nullopt};
    riga->id_documento.reset();
    if (scritto->verificato) {
        riga->stato = StatoRiga::esportato;
        riga->verifica = "ok";
    } else {
        // The file stays in the sub-folder: the user sees it failed and why.
        riga->stato = StatoRiga::errore;
        riga->errore = state::CodiceErrore("export_verifica_fallita");
        riga->verifica = "fallita";
    }
    return batch_row_view(*riga);
}

}  // namespace

std::expected<void, ErroreBlocco> batch_export_rows(Blocco& blocco, state::AppState& stato,
                                                    const runtime::AppHandle& app,
                                                    const RichiestaEsportazione& richiesta,
                                                    std::string_view nome_sottocartella,
                                                    const fs::path& cartella,
                                                    const state::Selezione& congelata,
                                                    const PrimaDellaPubblicazione& prima) {
    // From the sub-folder to the report: the program's end stops the export after its current
    // page, and waits for the report of the files it finished.
    const state::EsportazioniInCorso::Esportazione registrata(stato.esportazioni);
    const auto fermata = registrata.fermata();
    const auto sottocartella = crea_sottocartella(cartella, nome_sottocartella);
    if (!sottocartella) return std::unexpected(ErroreBlocco::sottocartella);
    {
        const std::lock_guard lock(blocco.mutex);
        blocco.dati.sottocartella = *sottocartella;
        blocco.dati.export_fermato.reset();
    }

    std::vector<std::pair<std::uint32_t, bool>> ordine;  // id, accepted with a warning
    for (const auto id : richiesta.ids) ordine.emplace_back(id, false);
    for (const auto id : richiesta.ids_avviso) ordine.emplace_back(id, true);
    std::uint32_t scritti = 0;
    bool fermato = false;
    for (const auto& [id, con_avviso] : ordine) {
        // The user's stop ends the export after the current document; the program's end, at
        // once. The rows not reached stay as they are, ready for another export.
        if (blocco.richiesta_ferma.load(std::memory_order_acquire) || fermata.stop_requested()) {
            fermato = true;
            break;
        }
        VistaRiga vista;
        const auto presa = prendi_riga(blocco, id, con_avviso, richiesta.lingua, congelata, vista);
        if (!presa) continue;
        emit_batch_row(app, vista);
        const auto esito =
            esporta_riga(stato, *presa, richiesta, congelata, *sottocartella, prima, fermata);
        if (std::holds_alternative<FileScritto>(esito)) ++scritti;
        if (const auto finita = registra_esito(blocco, stato, *presa, esito, congelata)) {
            emit_batch_row(app, *finita);
        }
        if (std::holds_alternative<Interrotta>(esito)) {
            fermato = true;
            break;
        }
    }
    if (fermato) {
        const std::lock_guard lock(blocco.mutex);
        blocco.dati.export_fermato = scritti;
    }

    write_batch_report(blocco, richiesta.lingua, *sottocartella, prima);
    return {};
}

std::expected<VistaBlocco, ErroreBlocco> batch_export_job(Blocco& blocco, state::AppState& stato,
                                                          const runtime::AppHandle& app,
                                                          const RichiestaEsportazione& richiesta,
                                                          const state::Selezione& salvata,
                                                          const PrimaDellaPubblicazione& prima) {
    if (auto controllo = check_frozen_selection(blocco, stato, salvata); !controllo) {
        return std::unexpected(controllo.error());
    }
    if (!ora_locale_valida(richiesta.ora_locale)) {
        return std::unexpected(ErroreBlocco::ora_non_valida);
    }
    const auto nome = std::string(PREFISSO_SOTTOCARTELLA) + richiesta.ora_locale;

    fs::path cartella;
    state::Selezione congelata;
    {
        const std::lock_guard lock(blocco.mutex);
        auto& dati = blocco.dati;
        if (auto controllo = controlla_richiesta(dati, richiesta); !controllo) {
            return std::unexpected(controllo.error());
        }
        dati.in_corso = true;
        // A stop asked before this export is not for it.
        blocco.richiesta_ferma.store(false, std::memory_order_release);
        cartella = *dati.cartella;
        congelata = *dati.selezione_congelata;
    }
    const auto esito =
        batch_export_rows(blocco, stato, app, richiesta, nome, cartella, congelata, prima);
    {
        const std::lock_guard lock(blocco.mutex);
        blocco.dati.in_corso = false;
    }
    if (!esito) return std::unexpected(esito.error());
    return build_batch_view(blocco);
}

}  // namespace velocarta::blocco
