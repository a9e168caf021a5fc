/*
 * Takes a snapshot of a session for the review screen and writes it as JSON. build_review_state
 * finds the session and hands it to review_state_of, which converts findings, redactions, page
 * lists and counts into view types; serialize_review_state then works on that result alone, with
 * no access to the session. Derived values such as the origin of a redaction, dense pages and box
 * totals are computed afresh each time, so they follow the current decisions. The JSON objects
 * keep their keys in the order of assignment, so moving a line here changes the output.
 */
#include "review/review_state.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "state/numeri_json.hpp"
#include "testo/motivi.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::review {
namespace {

using testo::Entita;

// A float like the confidence it is compared with. 0.9F is slightly less than the double 0.9, so
// against a double constant a confidence of exactly 0.9F would count as below the threshold.
constexpr float SOGLIA_REVISIONE = 0.9F;

// A 32-bit float in its shortest decimal form: the double nearest to that decimal prints with the
// same digits, where the widened float would print all the digits of its binary value.
nlohmann::ordered_json numero_float_o_null(float valore) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(valore)) return nullptr;
    char cifre[32];
    // The shortest form of a float fits easily in 32 characters, so the result needs no error
    // check. For 0.9F it writes "0.9", which is read back as the double 0.9; widening directly
    // would print 0.8999999761581421.
    const auto scritto = std::to_chars(std::begin(cifre), std::end(cifre), valore);
    double vicino = 0;
    std::from_chars(cifre, scritto.ptr, vicino);
    return vicino;
}

// A JSON array of the items, each written by `scrivi`.
template <typename Voci, typename Scrivi>
nlohmann::ordered_json elenco_json(const Voci& voci, Scrivi scrivi) {
    // Starts from an explicit array so that an empty list is written as [] and not as null, the
    // value of a default-constructed JSON object.
    nlohmann::ordered_json elenco = nlohmann::ordered_json::array();
    for (const auto& voce : voci) elenco.push_back(scrivi(voce));
    return elenco;
}

nlohmann::ordered_json serialize_dense_kind(const DenseKind& d) {
    nlohmann::ordered_json json;
    json["page"] = d.page;
    json["kind"] = d.kind;
    json["kind_code"] = d.kind_code;
    json["count"] = d.count;
    return json;
}

nlohmann::ordered_json serialize_type_box(const TypeBox& c) {
    nlohmann::ordered_json json;
    json["label"] = c.label;
    json["code"] = c.code;
    json["total"] = c.total;
    json["checked"] = c.checked;
    json["enabled"] = c.enabled;
    return json;
}

nlohmann::ordered_json serialize_redaction_view(const RedactionView& r) {
    nlohmann::ordered_json json;
    json["id"] = testo::testo_uuid(r.id.uuid);
    json["page"] = r.page;
    // The rectangle's corners sit flat beside the id, not in an object of their own.
    const nlohmann::ordered_json angoli = serialize_rect(r.rect);
    // Inserted between `page` and `origin`, in the order in which serialize_rect sets the corners.
    for (const auto& [chiave, valore] : angoli.items()) json[chiave] = valore;
    json["origin"] = r.origin;
    return json;
}

EntityView vista(const Entita& entita) {
    EntityView v;
    v.id = entita.id;
    v.kind = testo::nome_revisione(entita.kind);
    v.kind_label = testo::etichetta(entita.kind);
    v.kind_code = testo::codice(entita.kind);
    v.page = entita.page;
    v.text = entita.text;
    v.confidence = entita.confidence;
    // Depends on the confidence alone and is separate from needs_confirmation, which is copied
    // from the finding: either can be true without the other.
    v.needs_review = entita.confidence < SOGLIA_REVISIONE;
    v.visible = entita.visible;
    v.reason = entita.reason;
    // Notes and pieces are read only after a known reason; an unknown one decodes to nothing.
    if (const auto codice = testo::codice_motivo(entita.reason)) {
        // For an unknown reason these three fields keep their defaults, while the raw text in
        // `reason` is still passed on.
        v.reason_code = *codice;
        auto note = testo::note_motivo(entita.reason);
        v.reason_parts = std::move(note.suffissi);
        v.reason_pieces = note.pezzi;
    }
    v.accepted = entita.decision == testo::Decisione::accettata;
    v.needs_confirmation = entita.needs_confirmation;
    v.reviewed_by_user = entita.reviewed_by_user;
    v.normalized_value = entita.normalized_value;
    v.rects = entita.rects;
    return v;
}

// Counts findings by box label, so kinds that share a box add up: two findings of one IBAN kind
// and one of the other, with two of them accepted, give a total of 3 and 2 checked. A box without
// findings in this document does not appear, even if it is switched off.
std::vector<TypeBox> caselle_tipo(const state::DocumentSession& sessione) {
    std::map<std::string_view, TypeBox> caselle;  // by label, in byte order
    for (const auto& e : sessione.entities) {
        const auto etichetta = testo::etichetta_casella(e.kind);
        auto& casella = caselle[etichetta];
        casella.label = etichetta;
        casella.code = testo::chiave_casella(e.kind);
        ++casella.total;
        if (e.decision == testo::Decisione::accettata) ++casella.checked;
    }
    std::vector<TypeBox> elenco;
    for (auto& [etichetta, casella] : caselle) {
        // Comes from the recorded switches and not from the counts: a box can be enabled with
        // nothing checked when its findings were rejected one by one.
        casella.enabled = !sessione.disabled_boxes.contains(std::string(etichetta));
        elenco.push_back(casella);
    }
    return elenco;
}

// `a` is taken by value and serves as the working copy. Sorting puts repeats side by side for
// unique: {3, 1} and {3, 5} give {1, 3, 5}.
std::vector<std::uint32_t> unione_ordinata(std::vector<std::uint32_t> a,
                                           const std::vector<std::uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

// A model that has read the pages gives no value, which the JSON shows as null; the other two
// states give a word for the step that failed.
std::optional<std::string_view> errore_modello(modello_nomi::StatoPagina stato) {
    switch (stato) {
        case modello_nomi::StatoPagina::non_disponibile:
            return "caricamento";
        case modello_nomi::StatoPagina::fallito:
            return "lettura";
        case modello_nomi::StatoPagina::letto:
            break;
    }
    return std::nullopt;
}

nlohmann::ordered_json serialize_entity_view(const EntityView& v) {
    nlohmann::ordered_json json;
    json["id"] = testo::testo_uuid(v.id);
    json["kind"] = v.kind;
    json["kind_label"] = v.kind_label;
    json["kind_code"] = v.kind_code;
    json["page"] = v.page;
    json["text"] = v.text;
    json["confidence"] = numero_float_o_null(v.confidence);
    json["needs_review"] = v.needs_review;
    json["visible"] = v.visible;
    json["reason"] = v.reason;
    json["reason_code"] = v.reason_code;
    json["reason_parts"] =
        elenco_json(v.reason_parts, [](std::string_view p) { return nlohmann::ordered_json(p); });
    // null says that the finding has no pieces to offer. Both branches are JSON values because the
    // conditional operator needs a common type.
    json["reason_pieces"] =
        v.reason_pieces ? nlohmann::ordered_json(*v.reason_pieces) : nlohmann::ordered_json();
    json["accepted"] = v.accepted;
    json["needs_confirmation"] = v.needs_confirmation;
    json["reviewed_by_user"] = v.reviewed_by_user;
    json["normalized_value"] = v.normalized_value;
    json["rects"] = elenco_json(v.rects, serialize_rect);
    return json;
}

}  // namespace

// Groups the findings by page and kind name and keeps the groups that reach the limit, the limit
// itself included. The map orders its keys by page first, so the result needs no sort. Decisions
// are not looked at: rejected findings count as well.
std::vector<DenseKind> pagine_dense(const std::vector<Entita>& entita) {
    // (page from 1, kind name) in byte order of the name.
    std::map<std::pair<std::uint32_t, std::string_view>, std::pair<std::string_view, std::uint64_t>>
        conteggi;
    for (const auto& e : entita) {
        // Findings count pages from 0 and the view from 1. The largest value is left as it is,
        // because adding 1 would wrap it round to page 0.
        const std::uint32_t pagina =
            e.page == std::numeric_limits<std::uint32_t>::max() ? e.page : e.page + 1;
        // The first finding of a group creates the entry with a count of zero. The code is written
        // again by each later one.
        auto& voce = conteggi[{pagina, testo::nome_revisione(e.kind)}];
        voce.first = testo::codice(e.kind);
        ++voce.second;
    }
    std::vector<DenseKind> dense;
    for (const auto& [chiave, voce] : conteggi) {
        if (voce.second >= FINDINGS_OF_A_DENSE_PAGE) {
            dense.push_back({chiave.first, chiave.second, voce.first, voce.second});
        }
    }
    return dense;
}

// Returns one view for each redaction, in session order. Manual ones are split by whether their id
// is among the session's text redactions, and linked ones by the kind of their finding.
std::vector<RedactionView> redaction_origins(const state::DocumentSession& session) {
    std::vector<RedactionView> viste;
    viste.reserve(session.redactions.size());
    for (const auto& r : session.redactions) {
        // The fallback for whatever the branches below do not settle, including a redaction whose
        // linked finding is no longer in the session.
        std::string_view origine = ORIGINE_AUTOMATICA;
        if (redazione::manuale(r)) {
            origine = session.text_redactions.contains(r.id) ? ORIGINE_MANUALE_TESTO
                                                             : ORIGINE_MANUALE_AREA;
        } else if (r.source == redazione::OrigineRedazione::entita) {
            const auto entita = std::find_if(session.entities.begin(), session.entities.end(),
                                             [&](const Entita& e) { return e.id == r.entita; });
            if (entita != session.entities.end() &&
                entita->kind.valore == testo::Tipo::cercato_da_te) {
                origine = ORIGINE_OVUNQUE;
            }
        }
        viste.push_back({r.id, r.page, r.rect, origine});
    }
    return viste;
}

ReviewState review_state_of(const state::DocumentSession& session) {
    ReviewState review;
    review.entities.reserve(session.entities.size());
    for (const auto& e : session.entities) review.entities.push_back(vista(e));
    review.redactions = redaction_origins(session);
    review.filled_form_fields = session.filled_form_fields;
    review.pages_not_analyzed = session.pages_not_analyzed;
    review.pages_without_text = session.pages_without_text;
    review.pages_ocr = session.pages_ocr;
    review.pages_ocr_incomplete = session.pages_ocr_incomplete;
    review.pages_drawn_data = session.pages_drawn_data;
    // Pages with unread drawings and pages with unread ink are reported as a single list, where a
    // page present in both appears once.
    review.pages_drawn_unread =
        unione_ordinata(session.pages_drawn_unread, session.pages_ink_unread);
    review.ner_error = errore_modello(session.ner_state);
    review.pages_dense = pagine_dense(session.entities);
    review.type_boxes = caselle_tipo(session);
    return review;
}

std::expected<ReviewState, state::ErroreComando> build_review_state(state::AppState& stato,
                                                                    const testo::Uuid& id) {
    // Must stay alive until the state is built, since `sessione` points to data reached through
    // it.
    state::ForegroundRequest richiesta(stato);
    const state::DocumentSession* sessione = richiesta.data().find(id);
    if (sessione == nullptr) return std::unexpected(state::error_documento_non_aperto());
    return review_state_of(*sessione);
}

// Used in two shapes: a finding lists its boxes as an array of these objects, while a redaction
// copies the four keys into its own object.
nlohmann::ordered_json serialize_rect(const testo::DocumentRect& rect) {
    nlohmann::ordered_json json;
    json["x0"] = state::numero_o_null(rect.x0);
    json["y0"] = state::numero_o_null(rect.y0);
    json["x1"] = state::numero_o_null(rect.x1);
    json["y1"] = state::numero_o_null(rect.y1);
    return json;
}

// Copies the span into a vector, which the library writes as an array, so an empty list becomes
// []. An entry already stored under the same key is replaced.
void json_map_entry(nlohmann::ordered_json& object, std::string_view key,
                    std::span<const std::uint32_t> numbers) {
    object[std::string(key)] =
        nlohmann::ordered_json(std::vector<std::uint32_t>(numbers.begin(), numbers.end()));
}

// The same writer serves the full review state, so a list of redactions sent alone has the same
// form as the one inside it.
nlohmann::ordered_json serialize_redaction_views(std::span<const RedactionView> redactions) {
    return elenco_json(redactions, serialize_redaction_view);
}

// The page lists go out with the numbers they have in the state; the only shift from 0-based to
// 1-based pages is the one in pagine_dense.
nlohmann::ordered_json serialize_review_state(const ReviewState& review) {
    nlohmann::ordered_json json;
    json["entities"] = elenco_json(review.entities, serialize_entity_view);
    json["redactions"] = serialize_redaction_views(review.redactions);
    json["filled_form_fields"] = review.filled_form_fields;
    json["pages_not_analyzed"] = review.pages_not_analyzed;
    json_map_entry(json, "pages_without_text", review.pages_without_text);
    json_map_entry(json, "pages_ocr", review.pages_ocr);
    json_map_entry(json, "pages_ocr_incomplete", review.pages_ocr_incomplete);
    json_map_entry(json, "pages_drawn_data", review.pages_drawn_data);
    json_map_entry(json, "pages_drawn_unread", review.pages_drawn_unread);
    json["ner_error"] =
        review.ner_error ? nlohmann::ordered_json(*review.ner_error) : nlohmann::ordered_json();
    json["pages_dense"] = elenco_json(review.pages_dense, serialize_dense_kind);
    json["type_boxes"] = elenco_json(review.type_boxes, serialize_type_box);
    return json;
}

}  // namespace velocarta::review
