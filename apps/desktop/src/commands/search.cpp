#include "commands/search.hpp"

#include <algorithm>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "commands/session_access.hpp"
#include "merging/group_page_entities.hpp"
#include "merging/session_page_words.hpp"
#include "passaggi/termini_utente.hpp"
#include "pdfium/document.hpp"
#include "review/review_decisions.hpp"
#include "review/review_state.hpp"
#include "state/tenuta_lunga.hpp"
#include "testo/parole_in_cornice.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::commands {
namespace {

using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

// Why a term is not searched; the error records are made once the lock is released.
enum class Rifiuto : std::uint8_t { rilevazione_in_corso, termine_troppo_corto };

state::ErroreComando errore_di(Rifiuto rifiuto) {
    return rifiuto == Rifiuto::rilevazione_in_corso ? state::rilevazione_in_corso_error()
                                                    : termine_troppo_corto_error();
}

// The checks both commands make first, in this order.
std::optional<Rifiuto> rifiuto(const state::DocumentSession& s, std::string_view termine) {
    if (s.detection_state == state::StatoRilevazione::in_corso)
        return Rifiuto::rilevazione_in_corso;
    if (!passaggi::conta_caratteri(termine)) return Rifiuto::termine_troppo_corto;
    return std::nullopt;
}

// Counting reads every page and changes nothing: a page loaded anew reads the sessions beside it.
std::uint64_t conta(state::AppState& stato, state::ForegroundRequest& sezione,
                    state::DocumentSession& s, std::string_view termine,
                    const testo::Uuid& search_id) {
    const state::TenutaLunga tenuta(stato, sezione);
    if (const auto contati = covered_before_count(s, termine)) return *contati;
    return search_document(s, termine, search_id).size();
}

// Covers every occurrence of the term: the box of searched terms goes on (accepting every
// finding of that kind again), then, for a term not covered before, each occurrence becomes an
// accepted finding with one covering per box and the term is stored, also when nothing was
// found. Answers the number of the term's findings. The pages are searched first, lending the
// sessions to a page loaded anew, and only then is the session changed.
std::uint64_t copri(state::AppState& stato, state::ForegroundRequest& sezione,
                    state::DocumentSession& s, std::string_view termine,
                    const testo::Uuid& search_id) {
    std::optional<std::uint64_t> contati;
    std::vector<testo::Entita> nuove;
    {
        const state::TenutaLunga tenuta(stato, sezione);
        contati = covered_before_count(s, termine);
        if (!contati) nuove = search_document(s, termine, search_id);
    }
    const std::string casella(testo::etichetta_casella(testo::TipoEntita::cercato_da_te({})));
    review::session_set_type_enabled(s, casella, true);
    if (contati) return *contati;

    for (auto& entita : nuove) {
        entita.decision = testo::Decisione::accettata;
        for (const auto& riquadro : entita.rects) {
            s.redactions.push_back({.id = {testo::nuovo_uuid_v4()},
                                    .rect = riquadro,
                                    .page = entita.page,
                                    .source = redazione::OrigineRedazione::entita,
                                    .entita = entita.id});
        }
    }
    const std::uint64_t trovate = nuove.size();
    s.entities.insert(s.entities.end(), std::make_move_iterator(nuove.begin()),
                      std::make_move_iterator(nuove.end()));
    s.search_terms.push_back({std::string(termine), {search_id}});
    return trovate;
}

// Runs `lavoro` on the session after the checks, all in one foreground section.
template <typename Lavoro>
std::expected<std::uint64_t, state::ErroreComando> in_una_sezione(const CommandContext& context,
                                                                  const testo::Uuid& document_id,
                                                                  const std::string& termine,
                                                                  Lavoro lavoro) {
    // Drawn before the first page, outside the lock; unused when no page is searched.
    const testo::Uuid search_id = testo::nuovo_uuid_v4();
    auto& stato = app_state(context);
    std::optional<std::expected<std::uint64_t, Rifiuto>> esito;
    {
        auto sezione = state::lock_sessions_foreground(stato);
        if (auto* s = sezione.data().find(document_id)) {
            if (const auto motivo = rifiuto(*s, termine)) {
                esito = std::unexpected(*motivo);
            } else {
                esito = lavoro(stato, sezione, *s, termine, search_id);
            }
        }
    }
    if (!esito) return std::unexpected(state::error_documento_non_aperto());
    if (!*esito) return std::unexpected(errore_di(esito->error()));
    return **esito;
}

BodyResult count_everywhere_body(const CommandContext& context, testo::Uuid document_id,
                                 std::string text) {
    const auto contate = in_una_sezione(context, document_id, text, conta);
    if (!contate) return std::unexpected(contate.error());
    return runtime::json_answer(*contate);
}

BodyResult redact_everywhere_body(const CommandContext& context, testo::Uuid document_id,
                                  std::string text) {
    const auto trovate = in_una_sezione(context, document_id, text, copri);
    if (!trovate) return std::unexpected(trovate.error());
    // Read in a section of its own: it shows the state at that read.
    auto review = review::build_review_state(app_state(context), document_id);
    if (!review) return std::unexpected(std::move(review.error()));
    nlohmann::ordered_json risposta;
    risposta["found"] = *trovate;
    risposta["state"] = review::serialize_review_state(*review);
    return runtime::json_answer(risposta);
}

}  // namespace

state::ErroreComando termine_troppo_corto_error() {
    state::ErroreComando errore{
        fmt::format("il termine dev'essere lungo almeno {} caratteri, spazi esclusi",
                    MIN_TERM_CHARACTERS),
        "parametro",
        "termine_troppo_corto",
        {}};
    return state::command_error_count_param(std::move(errore), "min", MIN_TERM_CHARACTERS);
}

std::vector<testo::Entita> search_document_words(const state::DocumentSession& session,
                                                 std::uint32_t page, std::string_view term,
                                                 const testo::Uuid& search_id) {
    // Text turned on the page is searched in its own frame, as the analysis reads it.
    const auto cerca = [&](const std::vector<testo::ParolaPagina>& parole) {
        return testo::in_ogni_verso(parole, [&](const std::vector<testo::ParolaPagina>& p) {
            return passaggi::match_user_terms(p, term, search_id);
        });
    };
    std::vector<testo::Entita> trovate;
    // A page whose text cannot be read is searched no further; the others go on.
    if (const auto parole = merging::session_page_words(session, page)) trovate = cerca(*parole);
    const auto controllo = session.ocr_checks.find(page);
    if (controllo != session.ocr_checks.end() && controllo->second.corrected_words) {
        merging::group_page_entities(trovate, cerca(*controllo->second.corrected_words));
    }
    return trovate;
}

std::vector<testo::Entita> search_document(const state::DocumentSession& session,
                                           std::string_view term, const testo::Uuid& search_id) {
    std::vector<testo::Entita> trovate;
    const std::uint32_t pagine = pdf::pdf_page_count(session.pdf);
    for (std::uint32_t pagina = 0; pagina < pagine; ++pagina) {
        auto della_pagina = search_document_words(session, pagina, term, search_id);
        trovate.insert(trovate.end(), std::make_move_iterator(della_pagina.begin()),
                       std::make_move_iterator(della_pagina.end()));
    }
    return trovate;
}

std::optional<std::uint64_t> covered_before_count(const state::DocumentSession& session,
                                                  std::string_view term) {
    const std::string forma = passaggi::termine_normalizzato(term);
    bool coperto = false;
    std::vector<testo::Uuid> ricerche;
    for (const auto& coperto_prima : session.search_terms) {
        if (passaggi::termine_normalizzato(coperto_prima.text) != forma) continue;
        coperto = true;
        ricerche.insert(ricerche.end(), coperto_prima.search_ids.begin(),
                        coperto_prima.search_ids.end());
    }
    if (!coperto) return std::nullopt;
    std::sort(ricerche.begin(), ricerche.end());
    return static_cast<std::uint64_t>(
        std::count_if(session.entities.begin(), session.entities.end(), [&](const auto& e) {
            return e.kind.valore == testo::Tipo::cercato_da_te &&
                   std::binary_search(ricerche.begin(), ricerche.end(), e.kind.search_id);
        }));
}

runtime::CommandDefinition count_everywhere_command() {
    return runtime::define_command("count_everywhere", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, TEXT), count_everywhere_body);
}

runtime::CommandDefinition redact_everywhere_command() {
    return runtime::define_command("redact_everywhere", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, TEXT), redact_everywhere_body);
}

std::vector<runtime::CommandDefinition> search_commands() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(count_everywhere_command());
    comandi.push_back(redact_everywhere_command());
    return comandi;
}

}  // namespace velocarta::commands
