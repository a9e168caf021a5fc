#include "commands/coverings.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "commands/session_access.hpp"
#include "pdfium/page.hpp"
#include "redazione/redaction.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::commands {
namespace {

using runtime::BodyResult;
using runtime::CommandContext;
using runtime::RectDto;
using runtime::StateKey;

inline constexpr runtime::Arg<RectDto> RECT{"rect"};
inline constexpr runtime::Arg<std::vector<RectDto>> RECTS{"rects"};

struct DimensioniPagina {
    double larghezza = 0;
    double altezza = 0;
};

// The size of the page as displayed, read in one section; nothing changes.
std::expected<DimensioniPagina, state::ErroreComando> dimensioni_pagina(state::AppState& stato,
                                                                        const testo::Uuid& id,
                                                                        std::uint32_t pagina) {
    auto geometria = with_session(stato, id, [&](const state::DocumentSession& s) {
        return pdf::page_geometry(s.pdf, pagina);
    });
    if (!geometria) return std::unexpected(std::move(geometria.error()));
    if (!*geometria) return std::unexpected(state::command_error_from_pdf(geometria->error()));
    return DimensioniPagina{pdf::displayed_width(**geometria), pdf::displayed_height(**geometria)};
}

enum class Modo : bool { area, testo };

// Appends a new manual covering to the document in a section of its own.
std::expected<void, state::ErroreComando> aggiungi_manuale(state::AppState& stato,
                                                           const testo::Uuid& id,
                                                           std::uint32_t pagina,
                                                           testo::DocumentRect riquadro,
                                                           Modo modo) {
    // The random source is read outside the lock.
    const state::Redaction nuova{.id = {testo::nuovo_uuid_v4()},
                                 .rect = riquadro,
                                 .page = pagina,
                                 .source = redazione::OrigineRedazione::manuale};
    return with_session(stato, id, [&](state::DocumentSession& s) {
        // Membership of this set alone tells a text covering from an area covering.
        if (modo == Modo::testo) s.text_redactions.insert(nuova.id);
        s.redactions.push_back(nuova);
    });
}

BodyResult elenco(state::AppState& stato, const testo::Uuid& id) {
    auto viste = list_redactions_view(stato, id);
    if (!viste) return std::unexpected(std::move(viste.error()));
    return runtime::json_answer(review::serialize_redaction_views(*viste));
}

BodyResult add_redaction_body(const CommandContext& context, testo::Uuid document_id,
                              std::uint32_t page, RectDto rect) {
    auto& stato = app_state(context);
    const auto pagina = dimensioni_pagina(stato, document_id, page);
    if (!pagina) return std::unexpected(pagina.error());
    const auto aggiunta =
        aggiungi_manuale(stato, document_id, page,
                         clamp_to_page(rect, pagina->larghezza, pagina->altezza), Modo::area);
    if (!aggiunta) return std::unexpected(aggiunta.error());
    return elenco(stato, document_id);
}

BodyResult add_text_redaction_body(const CommandContext& context, testo::Uuid document_id,
                                   std::uint32_t page, std::vector<RectDto> rects) {
    auto& stato = app_state(context);
    // Checked once for all the rectangles, also when there are none.
    const auto pagina = dimensioni_pagina(stato, document_id, page);
    if (!pagina) return std::unexpected(pagina.error());
    for (const auto& rect : rects) {
        // Each line becomes a covering of its own; those stored before a failure stay.
        const auto aggiunta =
            aggiungi_manuale(stato, document_id, page,
                             clamp_to_page(rect, pagina->larghezza, pagina->altezza), Modo::testo);
        if (!aggiunta) return std::unexpected(aggiunta.error());
    }
    return elenco(stato, document_id);
}

// A term covered everywhere whose coverings are all gone (its cover undone, or its line taken
// off the list of hand-made coverings) is taken back whole: its findings and the term itself
// go, so the review state is the one from before it, and a later cover of the term searches
// the pages again. While one covering of it stays, its findings stay too, kept or covered.
void ritira_termine_scoperto(state::DocumentSession& s, testo::Uuid search_id) {
    const auto termine =
        std::find_if(s.search_terms.begin(), s.search_terms.end(), [&](const auto& t) {
            return std::find(t.search_ids.begin(), t.search_ids.end(), search_id) !=
                   t.search_ids.end();
        });
    if (termine == s.search_terms.end()) return;
    const auto del_termine = [&](const testo::Entita& e) {
        return e.kind.valore == testo::Tipo::cercato_da_te &&
               std::find(termine->search_ids.begin(), termine->search_ids.end(),
                         e.kind.search_id) != termine->search_ids.end();
    };
    std::set<testo::Uuid> trovate;
    for (const auto& e : s.entities) {
        if (del_termine(e)) trovate.insert(e.id);
    }
    const bool coperto = std::any_of(s.redactions.begin(), s.redactions.end(), [&](const auto& r) {
        return r.source == redazione::OrigineRedazione::entita && trovate.contains(r.entita);
    });
    if (coperto) return;
    std::erase_if(s.entities, del_termine);
    s.search_terms.erase(termine);
}

// Removes the first covering with that id; a covering of a finding turns the finding to keep,
// leaving its other coverings and its flags as they are, unless it was the last covering of a
// term covered everywhere. An id that names nothing changes nothing.
void togli(state::DocumentSession& s, const state::RedactionId& id) {
    const auto trovata = std::find_if(s.redactions.begin(), s.redactions.end(),
                                      [&](const state::Redaction& r) { return r.id == id; });
    if (trovata == s.redactions.end()) return;
    const state::Redaction tolta = *trovata;
    s.redactions.erase(trovata);
    if (tolta.source != redazione::OrigineRedazione::entita) return;
    const auto entita = std::find_if(s.entities.begin(), s.entities.end(),
                                     [&](const testo::Entita& e) { return e.id == tolta.entita; });
    if (entita == s.entities.end()) return;
    entita->decision = testo::Decisione::rifiutata;
    if (entita->kind.valore == testo::Tipo::cercato_da_te) {
        ritira_termine_scoperto(s, entita->kind.search_id);
    }
}

BodyResult remove_redaction_body(const CommandContext& context, testo::Uuid document_id,
                                 testo::Uuid redaction_id) {
    auto& stato = app_state(context);
    const auto fatto = with_session(stato, document_id, [&](state::DocumentSession& s) {
        togli(s, state::RedactionId{redaction_id});
    });
    if (!fatto) return std::unexpected(fatto.error());
    return elenco(stato, document_id);
}

BodyResult list_redactions_body(const CommandContext& context, testo::Uuid document_id) {
    return elenco(app_state(context), document_id);
}

}  // namespace

testo::DocumentRect clamp_to_page(const RectDto& rect, double width, double height) {
    const auto entro = [](double valore, double limite) {
        return std::min(std::max(valore, 0.0), limite);
    };
    return testo::DocumentRect{
        entro(std::min(rect.x0, rect.x1), width), entro(std::min(rect.y0, rect.y1), height),
        entro(std::max(rect.x0, rect.x1), width), entro(std::max(rect.y0, rect.y1), height)};
}

std::expected<std::vector<review::RedactionView>, state::ErroreComando> list_redactions_view(
    state::AppState& stato, const testo::Uuid& document_id) {
    return with_session(stato, document_id, review::redaction_origins);
}

runtime::CommandDefinition add_redaction_command() {
    return runtime::define_command("add_redaction", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, PAGE, RECT), add_redaction_body);
}

runtime::CommandDefinition add_text_redaction_command() {
    return runtime::define_command("add_text_redaction", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, PAGE, RECTS),
                                   add_text_redaction_body);
}

runtime::CommandDefinition remove_redaction_command() {
    return runtime::define_command("remove_redaction", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, REDACTION_ID),
                                   remove_redaction_body);
}

runtime::CommandDefinition list_redactions_command() {
    return runtime::define_command("list_redactions", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID), list_redactions_body);
}

std::vector<runtime::CommandDefinition> covering_commands() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(add_redaction_command());
    comandi.push_back(add_text_redaction_command());
    comandi.push_back(remove_redaction_command());
    comandi.push_back(list_redactions_command());
    return comandi;
}

}  // namespace velocarta::commands
