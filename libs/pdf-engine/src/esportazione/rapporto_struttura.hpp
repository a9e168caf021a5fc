#pragma once
// What the structure inspection reports about a PDF: its page count and the kinds of content,
// beyond the page images, that can carry personal data. An exported file must show none.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velocarta::esportazione {

struct StructureReport {
    std::uint32_t page_count = 0;
    bool has_document_info = false;
    bool has_xmp_metadata = false;
    bool has_annotations = false;
    bool has_forms = false;
    bool has_attachments = false;
    bool has_javascript = false;
    bool has_optional_content = false;
    bool has_outlines = false;
    bool has_incremental_update = false;
    friend bool operator==(const StructureReport&, const StructureReport&) = default;
};

// One row per flag, in the report's order, with the finding a failed verification names.
struct VoceStruttura {
    bool StructureReport::*flag;
    std::string_view nome;     // the field's name, for listings
    std::string_view rilievo;  // the finding of the verification
};
inline constexpr VoceStruttura VOCI_STRUTTURA[] = {
    {&StructureReport::has_document_info, "has_document_info", "contiene metadati di documento"},
    {&StructureReport::has_xmp_metadata, "has_xmp_metadata", "contiene metadati XMP"},
    {&StructureReport::has_annotations, "has_annotations", "contiene annotazioni"},
    {&StructureReport::has_forms, "has_forms", "contiene campi modulo"},
    {&StructureReport::has_attachments, "has_attachments", "contiene allegati"},
    {&StructureReport::has_javascript, "has_javascript", "contiene JavaScript"},
    {&StructureReport::has_optional_content, "has_optional_content", "contiene livelli opzionali"},
    {&StructureReport::has_outlines, "has_outlines", "contiene un sommario"},
    {&StructureReport::has_incremental_update, "has_incremental_update",
     "contiene un aggiornamento incrementale"},
};

// True when any of the nine flags is set.
bool ha_struttura_vietata(const StructureReport& report);
// The findings of the set flags, in the table's order.
std::vector<std::string> rilievi_verifica(const StructureReport& report);

struct InspectError {
    struct TooManyPages {
        friend bool operator==(const TooManyPages&, const TooManyPages&) = default;
    };
    struct NotFullyInspectable {
        std::string text;
        friend bool operator==(const NotFullyInspectable&, const NotFullyInspectable&) = default;
    };
    struct Unreadable {
        std::filesystem::path path;
        std::string error;  // the system's text of a read failure, or the reader's parse error
        friend bool operator==(const Unreadable&, const Unreadable&) = default;
    };
    std::variant<TooManyPages, NotFullyInspectable, Unreadable> variante;
    friend bool operator==(const InspectError&, const InspectError&) = default;
};

std::string messaggio(const InspectError& errore);

void PrintTo(const StructureReport& report, std::ostream* os);
void PrintTo(const InspectError& errore, std::ostream* os);

}  // namespace velocarta::esportazione
