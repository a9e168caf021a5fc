/*
 * Renders a page to raw bytes, or lists its words as JSON, for an open document. Both bodies reach
 * the session through with_session, do their page work inside its callback and turn engine errors
 * into command errors afterwards. The word path reads the text layer, appends the OCR words,
 * groups everything into lines and splits each word into pieces. Text-layer words must stay in
 * front of the OCR words throughout, because a word's position is all that tells the two origins
 * apart.
 */
#include "commands/page_view.hpp"

#include <algorithm>
#include <utility>

#include "blocco/parametri_export.hpp"
#include "commands/session_access.hpp"
#include "estrazione_parole/extra_words.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "passaggi/termini_utente.hpp"
#include "runtime/trace.hpp"
#include "state/numeri_json.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::commands {
namespace {

using runtime::BodyResult;
using runtime::CommandContext;

// Two u32 values of four bytes each; also the offset at which the pixels start.
constexpr std::size_t INTESTAZIONE = 8;

// Shifting gives the same bytes on a host of any byte order: 595 is written as 83, 2, 0, 0. The
// target needs room for four bytes.
void write_u32_le(std::uint8_t* target, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) target[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

BodyResult render_page_body(const CommandContext& context, testo::Uuid document_id,
                            std::uint32_t page, std::uint32_t dpi) {
    runtime::trace_command("render_page inizio");
    // Checked before the session is looked up: a wrong resolution is wrong for any document.
    if (dpi < pdf::MIN_DPI || dpi > pdf::MAX_DPI) return std::unexpected(blocco::dpi_error(dpi));
    auto bytes = with_session(app_state(context), document_id, [&](state::DocumentSession& s) {
        return render_page_answer(s.pdf, page, dpi);
    });
    // Two results are nested here: the outer one fails when with_session cannot deliver the
    // session, the inner one when the engine cannot render the page.
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (!*bytes) return std::unexpected(state::command_error_from_pdf(bytes->error()));
    runtime::trace_command("render_page fine-render");
    return runtime::BytesAnswer{std::move(**bytes)};
}

BodyResult page_words_body(const CommandContext& context, testo::Uuid document_id,
                           std::uint32_t page) {
    auto words = with_session(app_state(context), document_id, [&](state::DocumentSession& s) {
        return session_page_word_views(s, page);
    });
    if (!words) return std::unexpected(std::move(words.error()));
    if (!*words) return std::unexpected(state::command_error_from_pdf(words->error()));
    return runtime::json_answer(serialize_page_words(**words));
}

}  // namespace

// Width is widened before the multiplication, so a large raster does not wrap at 32 bits. A raster
// of 1240 × 1754 gives 8 + 6524880 = 6524888 bytes.
std::uint64_t render_page_answer_length(pdf::RasterSize size) {
    return INTESTAZIONE + 3 * (std::uint64_t{size.width} * size.height);
}

std::expected<std::vector<std::uint8_t>, pdf::PdfEngineError> render_page_answer(
    const pdf::PdfDocument& document, std::uint32_t page, std::uint32_t dpi) {
    std::vector<std::uint8_t> bytes(INTESTAZIONE);
    const auto size =
        pdf::render_pdf_page_into(document, page, dpi, pdf::RENDER_PLAIN, bytes, INTESTAZIONE);
    if (!size) return std::unexpected(size.error());
    // A raster cut short is refused rather than sent with a header that promises more.
    if (bytes.size() != render_page_answer_length(*size)) {
        return std::unexpected(
            pdf::text_error(pdf::PdfEngineErrorKind::RenderFailed, "ImageError"));
    }
    // The header is filled in last because the size is known only from the render. The data
    // pointer is taken afresh here, since a vector that grew may have moved its storage.
    write_u32_le(bytes.data(), size->width);
    write_u32_le(bytes.data() + 4, size->height);
    return bytes;
}

std::vector<PageWordView> page_word_views(std::span<const testo::ParolaPagina> words,
                                          std::size_t text_layer_count) {
    // The minimum keeps the pointer within the span when the count exceeds the words; then none
    // counts as OCR. With five words and a count of 3, those at indexes 3 and 4 are OCR.
    const testo::ParolaPagina* const prima_ocr =
        words.data() + std::min(text_layer_count, words.size());
    // Works by address, so the lines must point at the elements of `words` itself; pointers to
    // copies would make the comparison meaningless.
    const auto letta_da_ocr = [&](const testo::ParolaPagina* parola) {
        return parola >= prima_ocr;
    };
    std::vector<PageWordView> views;
    for (const auto& riga : testo::costruisci_righe(words)) {
        const bool visibile = std::ranges::any_of(
            riga.parole, [](const testo::ParolaPagina* parola) { return parola->visibile; });
        // False for a line read wholly by OCR: its words are the only reading there, so none of
        // them is marked as a second one.
        const bool con_testo = !std::ranges::all_of(riga.parole, letta_da_ocr);
        for (const testo::ParolaPagina* parola : riga.parole) {
            const bool seconda = con_testo && letta_da_ocr(parola);
            // Words are split one at a time, so that each piece can take the flag of the word it
            // came from.
            for (auto& pezzo : passaggi::forme_parole_riga(std::span(&parola, 1))) {
                views.push_back({std::move(pezzo.testo), pezzo.riquadro, visibile, seconda});
            }
        }
    }
    return views;
}

std::expected<std::vector<PageWordView>, pdf::PdfEngineError> session_page_word_views(
    const state::DocumentSession& session, std::uint32_t page) {
    auto words = estrazione_parole::extract_page_text(session.pdf, page);
    if (!words) return std::unexpected(words.error());
    // Taken before the OCR words join the same vector; counted afterwards, it would include them
    // and no piece would be marked as a second reading.
    const std::size_t text_layer_count = words->size();
    estrazione_parole::append_extra_words(*words, session.ocr_words, page);
    return page_word_views(*words, text_layer_count);
}

nlohmann::ordered_json serialize_page_words(std::span<const PageWordView> words) {
    // Created as an array explicitly, so a page without words answers [] and not null.
    nlohmann::ordered_json elenco = nlohmann::ordered_json::array();
    for (const auto& word : words) {
        nlohmann::ordered_json voce;
        voce["text"] = word.text;
        voce["x0"] = state::numero_o_null(word.box.x0);
        voce["y0"] = state::numero_o_null(word.box.y0);
        voce["x1"] = state::numero_o_null(word.box.x1);
        voce["y1"] = state::numero_o_null(word.box.y1);
        voce["visible"] = word.visible;
        voce["second_reading"] = word.second_reading;
        elenco.push_back(std::move(voce));
    }
    return elenco;
}

// The arguments stand in the order of the body's parameters; page and dpi are both 32-bit numbers,
// so a swap is easy to overlook.
runtime::CommandDefinition render_page_command() {
    return runtime::define_command("render_page", {runtime::StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, PAGE, DPI), render_page_body);
}

runtime::CommandDefinition page_words_command() {
    return runtime::define_command("page_words", {runtime::StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, PAGE), page_words_body);
}

std::vector<runtime::CommandDefinition> page_view_commands() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(render_page_command());
    comandi.push_back(page_words_command());
    return comandi;
}

}  // namespace velocarta::commands
