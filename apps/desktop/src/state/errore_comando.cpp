/*
 * Makes the error records that commands answer with and writes them as JSON. An engine error goes
 * through command_error_from_pdf, which finds the row of its variant in RIGHE_MOTORE, builds the
 * base record from the row's code and then adds the params that variant needs through the small
 * param helpers. The other makers return fixed records, apart from dialog_error, whose message is
 * the reason it is given. serialize_command_error gives both kinds the same shape.
 */
#include "state/errore_comando.hpp"

#include <array>
#include <limits>

namespace velocarta::state {
namespace {

using pdf::PdfEngineErrorKind;

// What an engine variant adds to its code: nothing, the error's text as `reason`, or the whole
// display text as `reason` (the catch-all PDFium variant, whose text alone says little).
enum class Ragione : std::uint8_t { nessuna, testo, messaggio };

struct RigaMotore {
    PdfEngineErrorKind kind;
    CodiceErrore code;
    Ragione ragione;
};

// Each row must sit at the position equal to its variant's numeric value, so a new variant needs
// its row at that place. The codes are checked while compiling, because CodiceErrore accepts only
// listed literals.
constexpr std::array<RigaMotore, 13> RIGHE_MOTORE{{
    {PdfEngineErrorKind::FileNotFound, "file_non_trovato", Ragione::nessuna},
    {PdfEngineErrorKind::UnsupportedFormat, "formato_non_supportato", Ragione::nessuna},
    {PdfEngineErrorKind::Protected, "pdf_protetto", Ragione::nessuna},
    {PdfEngineErrorKind::Malformed, "pdf_corrotto", Ragione::nessuna},
    {PdfEngineErrorKind::NoPages, "pdf_vuoto", Ragione::nessuna},
    {PdfEngineErrorKind::PageIndex, "pagina_fuori_intervallo", Ragione::nessuna},
    {PdfEngineErrorKind::PageNotLoadable, "pagina_illeggibile", Ragione::nessuna},
    {PdfEngineErrorKind::RenderFailed, "render_fallito", Ragione::testo},
    {PdfEngineErrorKind::ExtractionFailed, "estrazione_fallita", Ragione::testo},
    {PdfEngineErrorKind::LibraryUnavailable, "libreria_pdfium", Ragione::testo},
    {PdfEngineErrorKind::OcrUnavailable, "ocr_non_disponibile", Ragione::testo},
    {PdfEngineErrorKind::OcrFailed, "ocr_fallito", Ragione::testo},
    {PdfEngineErrorKind::Pdfium, "errore_pdfium", Ragione::messaggio},
}};

// The rows are looked up by the variant's value.
constexpr bool righe_in_ordine() {
    // If the first two rows were swapped, row 0 would hold a kind of value 1, the check would
    // return false and the build would stop.
    for (std::size_t i = 0; i < RIGHE_MOTORE.size(); ++i) {
        if (static_cast<std::size_t>(RIGHE_MOTORE[i].kind) != i) return false;
    }
    return true;
}
static_assert(righe_in_ordine());

// {"ita", "eng"} gives "ita, eng"; an empty list gives an empty string.
std::string unisci_lingue(const std::vector<std::string>& lingue) {
    std::string testo;
    for (const auto& lingua : lingue) {
        if (!testo.empty()) testo += ", ";
        testo += lingua;
    }
    return testo;
}

}  // namespace

ErroreComando command_error_from_engine(CodiceErrore code, const pdf::PdfEngineError& error) {
    return ErroreComando{pdf::messaggio(error), "motore", code, {}};
}

ErroreComando command_error_number_param(ErroreComando error, std::string_view name,
                                         std::uint32_t number) {
    return command_error_count_param(std::move(error), name, number);
}

// The map keeps only a view of the name, so the name must outlive the record: pass a literal. The
// number is stored as decimal text. The record is taken and returned by value so that calls can be
// chained with std::move.
ErroreComando command_error_count_param(ErroreComando error, std::string_view name,
                                        std::uint64_t number) {
    error.params.insert_or_assign(name, std::to_string(number));
    return error;
}

ErroreComando command_error_reason_param(ErroreComando error, std::string reason) {
    error.params.insert_or_assign("reason", std::move(reason));
    return error;
}

ErroreComando error_documento_non_aperto() {
    return ErroreComando{"documento non aperto", "sessione", "documento_sconosciuto", {}};
}

ErroreComando command_error_from_pdf(const pdf::PdfEngineError& error) {
    // Indexes without a bounds check: the kind must be one that has a row.
    const auto& riga = RIGHE_MOTORE[static_cast<std::size_t>(error.kind)];
    ErroreComando comando = command_error_from_engine(riga.code, error);
    switch (riga.ragione) {
        case Ragione::nessuna:
            break;
        case Ragione::testo:
            comando = command_error_reason_param(std::move(comando), error.text);
            break;
        case Ragione::messaggio: {
            // Copied first because the text is needed twice, as the message that stays in the
            // record and as the reason.
            std::string messaggio = comando.message;
            comando = command_error_reason_param(std::move(comando), std::move(messaggio));
            break;
        }
    }
    if (error.kind == PdfEngineErrorKind::PageIndex ||
        error.kind == PdfEngineErrorKind::PageNotLoadable) {
        // Counted from 1 for the reader; the last index cannot overflow into page 0.
        constexpr auto massimo = std::numeric_limits<std::uint32_t>::max();
        // Index 4 becomes page 5, while 4294967295 stays as it is.
        const std::uint32_t pagina = error.index == massimo ? massimo : error.index + 1;
        comando = command_error_number_param(std::move(comando), "page", pagina);
    }
    if (error.kind == PdfEngineErrorKind::PageIndex) {
        // The count is passed unchanged: index 12 in a document of 12 pages gives page "13" and
        // count "12".
        comando = command_error_number_param(std::move(comando), "count", error.count);
    }
    if (error.kind == PdfEngineErrorKind::OcrUnavailable) {
        // Comes on top of the reason already set from the table row, and is present even when the
        // list is empty.
        comando.params.insert_or_assign("languages", unisci_lingue(error.missing_languages));
    }
    return comando;
}

ErroreComando dialog_error(std::string reason) {
    return ErroreComando{std::move(reason), "dialogo", "dialogo", {}};
}

ErroreComando rilevazione_in_corso_error() {
    return ErroreComando{
        "rilevazione in corso: aspetta che finisca", "rilevazione", "rilevazione_in_corso", {}};
}

ErroreComando error_password_richiesta() {
    return ErroreComando{
        "Questo PDF e' protetto da una password.", "password", "password_richiesta", {}};
}

ErroreComando error_password_errata() {
    return ErroreComando{
        "Password errata: il documento non si e' aperto.", "password", "password_errata", {}};
}

ErroreComando error_password_nessuna_attesa() {
    return ErroreComando{
        "Nessun documento sta aspettando una password.", "password", "password_nessuna_attesa", {}};
}

nlohmann::ordered_json serialize_command_error(const ErroreComando& error) {
    // ordered_json keeps the order of insertion, so the order of these assignments is the order of
    // the keys in the output.
    nlohmann::ordered_json json;
    json["category"] = error.category;
    json["code"] = error.code.testo();
    json["message"] = error.message;
    if (!error.params.empty()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        // The map is already sorted by name, which keeps the output stable. Values stay strings,
        // so a page number is written as "5" and not as 5.
        for (const auto& [nome, valore] : error.params) params[std::string(nome)] = valore;
        json["params"] = std::move(params);
    }
    return json;
}

// Has the signature GoogleTest looks for when it prints a value in a failed check. The replace
// handler puts a substitute character for invalid UTF-8, where the default handler would throw.
void PrintTo(const ErroreComando& error, std::ostream* os) {
    *os << serialize_command_error(error).dump(-1, ' ', false,
                                               nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace velocarta::state
