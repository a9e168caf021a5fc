#pragma once
// The open documents: one DocumentSession per document, all of them in SessionData, which only
// the holder of AppState's session mutex touches (see state.hpp).
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "estrazione_parole/extra_words.hpp"
#include "modello_nomi/stato_ner.hpp"
#include "nomi_modello/esito_nomi_modello.hpp"
#include "pdfium/document.hpp"
#include "pdfium/engine_error.hpp"
#include "pdfium/page.hpp"
#include "redazione/redaction.hpp"
#include "sistema/identita_file.hpp"
#include "state/ocr_page_check.hpp"
#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/uuid.hpp"

namespace velocarta::state {

using redazione::Redaction;
using redazione::RedactionId;

enum class StatoRilevazione : std::uint8_t {
    non_eseguita = 0,
    in_corso = 1,
    conclusa = 2,
    fallita = 3,
};

// The path of the protected PDF whose password is awaited, and for a file the intake read in
// place the identity it opens under (ingresso/stesso_file.hpp).
struct PendingPassword {
    std::filesystem::path path;
    std::optional<sistema::Identita> identity;
};

// A term covered everywhere, as the user typed it, with the ids of the searches that looked for
// it: its own search and each search of it that an analysis made since. The findings of those
// searches are the term's findings, whichever part of a word they matched.
struct CoveredTerm {
    std::string text;
    std::vector<testo::Uuid> search_ids;
    friend bool operator==(const CoveredTerm&, const CoveredTerm&) = default;
};

// What an export of the document screen wrote: the coverings and the privacy switch it was made
// with, so that a page loaded anew can tell whether the document changed since.
struct ContenutoEsportato {
    std::vector<Redaction> redactions;
    bool privacy_massima = false;
};

// What the file's own bytes say of the document, read once for its first summary: it is signed,
// it looks cut short. A page loaded anew asks for the summary again and again beside an export,
// which must not read the original (and load it in the engine) each time.
struct FattiFile {
    bool firmato = false;
    bool troncato = false;
};

// An alternative word list of a page with the name model's result on it.
using VarianteOcr = std::pair<std::vector<testo::ParolaPagina>, modello_nomi::EsitoNerPagina>;

struct DocumentSession {
    DocumentSession(pdf::PdfDocument documento, std::filesystem::path percorso,
                    std::shared_ptr<modello_nomi::StatoNer> stato_ner);
    DocumentSession(DocumentSession&&) noexcept = default;
    DocumentSession& operator=(DocumentSession&&) noexcept = default;
    DocumentSession(const DocumentSession&) = delete;
    DocumentSession& operator=(const DocumentSession&) = delete;
    // Closes the document before anything else goes; the caller must not hold the PDFium lock.
    ~DocumentSession();

    pdf::PdfDocument pdf;
    std::filesystem::path path;
    // Each page's geometry, read once as the session is registered (empty for a session made
    // otherwise): it never changes, and loading every page again for the summary would keep the
    // engine from an export running beside it.
    std::vector<std::expected<pdf::PageGeometry, pdf::PdfEngineError>> page_geometries;
    std::optional<FattiFile> file_facts;  // once the first summary read them
    std::vector<Redaction> redactions;    // in insertion order
    std::vector<testo::Entita> entities;
    // Page numbers counted from 1 unless said otherwise.
    std::vector<std::uint32_t> pages_without_text;
    std::vector<std::uint32_t> pages_ocr;
    std::vector<std::uint32_t> pages_ocr_incomplete;
    std::vector<std::uint32_t> pages_drawn_data;           // ascending, no repeats
    std::vector<std::uint32_t> pages_drawn_unread;         // ascending
    std::vector<std::uint32_t> pages_ink_unread;           // ascending
    std::vector<std::uint32_t> pages_failed_without_text;  // page indexes from 0
    std::vector<CoveredTerm> search_terms;                 // in the order covered
    std::optional<std::string> display_name;
    std::optional<std::filesystem::path> export_folder;
    // Labels of the kind boxes switched off ("IBAN" for both IBAN kinds).
    std::set<std::string> disabled_boxes;
    std::shared_ptr<modello_nomi::StatoNer> ner;
    std::set<RedactionId> text_redactions;  // manual redactions made by covering text
    std::uint64_t filled_form_fields = 0;
    // By page index from 0.
    estrazione_parole::ExtraWords ocr_words;
    std::map<std::uint32_t, OcrPageCheck> ocr_checks;
    std::map<std::uint32_t, std::vector<VarianteOcr>> ocr_variants;
    std::map<std::uint32_t, modello_nomi::EsitoNerPagina> ner_pages;
    // The run record of the model-name pass of the last analysis (its findings taken out).
    nomi_modello::EsitoNomiModello name_pass_record;
    std::uint64_t run_counter = 0;
    // Of the last export whose file was published and read back; none before the first.
    std::optional<ContenutoEsportato> exported_content;
    // Exports of the document screen under way: from the request through the save dialog to
    // the answer.
    std::uint32_t exports_running = 0;
    std::uint32_t pages_not_analyzed = 0;
    bool export_folder_given = false;
    bool privacy_massima = false;
    modello_nomi::StatoPagina ner_state = modello_nomi::StatoPagina::letto;
    StatoRilevazione detection_state = StatoRilevazione::non_eseguita;
};

// The display name when there is one, else the last normal component of the path (ill-formed
// UTF-8 replaced); empty when the path has none.
std::string document_file_name(const DocumentSession& sessione);

// A hash of document ids keyed at random per map owner, so that no outside input can choose ids
// that collide (ids are random already; the key makes that hold for any caller).
class HashDocumento {
  public:
    HashDocumento();  // draws fresh keys
    std::size_t operator()(const testo::Uuid& id) const;

  private:
    std::uint64_t chiave_0_ = 0;
    std::uint64_t chiave_1_ = 0;
};

struct SessionData {
    // Folders whose documents are copies the intake made (the instance root among them).
    std::vector<std::filesystem::path> intake_folders;
    std::optional<PendingPassword> pending_password;
    std::unordered_map<testo::Uuid, DocumentSession, HashDocumento> documents;
    // The last file exported for a document.
    std::unordered_map<testo::Uuid, std::filesystem::path, HashDocumento> last_exports;

    // The session of `id`, or null.
    DocumentSession* find(const testo::Uuid& id);
    const DocumentSession* find(const testo::Uuid& id) const;
};

}  // namespace velocarta::state
