#pragma once
// The review state: everything the interface shows of an analysed document, rebuilt and sent
// whole after every review action: each entity with its reason decoded into codes, each
// redaction with its origin, the page lists that warn of text left unread, the pages crowded
// with one kind of finding, and the kind boxes with their counts.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/errore_comando.hpp"
#include "state/session.hpp"
#include "state/state.hpp"
#include "testo/entita.hpp"

namespace velocarta::review {

struct EntityView {
    testo::Uuid id;
    std::string_view kind;  // the kind's name: its code, "regola_utente" for a search term
    std::string_view kind_label;
    std::string_view kind_code;
    std::uint32_t page = 0;  // from 0
    std::string text;
    float confidence = 0;
    bool needs_review = false;  // confidence below 0.9
    bool visible = true;
    std::string reason;
    std::string_view reason_code;  // empty when no reason of the table begins it
    std::vector<std::string_view> reason_parts;
    std::optional<std::uint32_t> reason_pieces;
    bool accepted = false;
    bool needs_confirmation = false;
    bool reviewed_by_user = false;
    std::string normalized_value;
    std::vector<testo::DocumentRect> rects;
};

// Where a redaction comes from, as the interface names it.
inline constexpr std::string_view ORIGINE_AUTOMATICA = "automatica";
inline constexpr std::string_view ORIGINE_OVUNQUE = "ovunque";
inline constexpr std::string_view ORIGINE_MANUALE_AREA = "manuale_area";
inline constexpr std::string_view ORIGINE_MANUALE_TESTO = "manuale_testo";

struct RedactionView {
    state::RedactionId id;
    std::uint32_t page = 0;  // from 0
    testo::DocumentRect rect;
    std::string_view origin;
};

struct DenseKind {
    std::uint32_t page = 0;  // counted from 1
    std::string_view kind;
    std::string_view kind_code;
    std::uint64_t count = 0;
    friend bool operator==(const DenseKind&, const DenseKind&) = default;
};

struct TypeBox {
    std::string_view label;
    std::string_view code;
    std::uint64_t total = 0;
    std::uint64_t checked = 0;  // accepted
    bool enabled = true;
    friend bool operator==(const TypeBox&, const TypeBox&) = default;
};

struct ReviewState {
    std::vector<EntityView> entities;
    std::vector<RedactionView> redactions;
    std::uint64_t filled_form_fields = 0;
    std::uint32_t pages_not_analyzed = 0;
    // Page numbers counted from 1.
    std::vector<std::uint32_t> pages_without_text;
    std::vector<std::uint32_t> pages_ocr;
    std::vector<std::uint32_t> pages_ocr_incomplete;
    std::vector<std::uint32_t> pages_drawn_data;
    std::vector<std::uint32_t> pages_drawn_unread;  // with the pages of ink left unread
    std::optional<std::string_view> ner_error;      // "caricamento", "lettura"
    std::vector<DenseKind> pages_dense;
    std::vector<TypeBox> type_boxes;
};

// The entities of one kind on one page from which the page counts as crowded with it.
inline constexpr std::uint64_t FINDINGS_OF_A_DENSE_PAGE = 50;

// The pages holding at least FINDINGS_OF_A_DENSE_PAGE entities of one kind, by page and then by
// kind name.
std::vector<DenseKind> pagine_dense(const std::vector<testo::Entita>& entita);

// Every redaction of the session with its origin, in the session's order.
std::vector<RedactionView> redaction_origins(const state::DocumentSession& session);

// The review state of a session; the caller holds the session mutex.
ReviewState review_state_of(const state::DocumentSession& session);

// One consistent snapshot under the session mutex, taken as an interactive request.
std::expected<ReviewState, state::ErroreComando> build_review_state(state::AppState& stato,
                                                                    const testo::Uuid& id);

nlohmann::ordered_json serialize_review_state(const ReviewState& review);
nlohmann::ordered_json serialize_redaction_views(std::span<const RedactionView> redactions);
// {x0, y0, x1, y1}, a number that is not finite as null.
nlohmann::ordered_json serialize_rect(const testo::DocumentRect& rect);
// Adds `key`: [numbers] to the object being written.
void json_map_entry(nlohmann::ordered_json& object, std::string_view key,
                    std::span<const std::uint32_t> numbers);

}  // namespace velocarta::review
