#pragma once
// DocumentSummary: what the interface receives when a document is opened: its pages' sizes as
// displayed and the two facts read from the file's bytes (signed, cut short). A document whose
// form was left out (pdfium/document.hpp) counts as damaged too: `troncato` is what tells the
// user that the file looks incomplete or damaged and that the result wants checking.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/errore_comando.hpp"
#include "state/state.hpp"
#include "testo/uuid.hpp"

namespace velocarta::state {

struct PageSize {
    std::uint32_t index = 0;  // from 0
    double width_pt = 0;      // as displayed: swapped for a quarter or three quarters of a turn
    double height_pt = 0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

struct DocumentSummary {
    testo::Uuid id;
    std::string file_name;
    std::vector<PageSize> pages;
    bool firmato = false;
    bool troncato = false;
    bool privacy_massima = false;
    friend bool operator==(const DocumentSummary&, const DocumentSummary&) = default;
};

// The geometry is read under the session mutex as an interactive request; the file is read and
// checked after unlocking (a file that cannot be read is neither signed nor cut short), once for
// the session, which keeps what it said.
std::expected<DocumentSummary, ErroreComando> document_summary(AppState& stato,
                                                               const testo::Uuid& id);

// The two halves of document_summary: what the session holds, read under whatever hold of the
// sessions the caller has (no engine call when the session was registered, which read its pages
// then), and then, with no lock held, the two facts read from the file, or those the session
// kept.
std::expected<DocumentSummary, ErroreComando> session_summary(const DocumentSession& sessione,
                                                              const testo::Uuid& id);
FattiFile read_file_facts(const std::filesystem::path& percorso);
void apply_file_facts(DocumentSummary& summary, const FattiFile& fatti);

// {id, file_name, pages: [{index, width_pt, height_pt}], firmato, troncato, privacy_massima};
// a number that is not finite is null.
nlohmann::ordered_json serialize_document_summary(const DocumentSummary& summary);

}  // namespace velocarta::state
