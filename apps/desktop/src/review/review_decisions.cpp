/*
 * Changes the decisions on findings and keeps the linked redactions in step with them. A box
 * switch goes through session_set_entity_review for each of its findings, and a batch selection
 * goes through session_set_type_enabled for each box it turns off, so redactions are replaced in
 * one place only. Separately, file_name_kinds collects the texts to keep out of a file name
 * without changing the session.
 */
#include "review/review_decisions.hpp"

#include <algorithm>
#include <optional>

#include "review/kind_boxes.hpp"
#include "testo/spazi.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::review {
namespace {

using testo::Tipo;

// The placeholder family of a kind in a file name.
std::optional<std::uint8_t> classe_nome_file(Tipo tipo) {
    // Kinds in one class are interchangeable in a file name: the same text found as an IBAN and as
    // a bank account gives two equal terms of class 2, which file_name_kinds reduces to one.
    switch (tipo) {
        case Tipo::nome_persona:
            return 0;
        case Tipo::avs:
            return 1;
        case Tipo::iban:
        case Tipo::iban_ch:
        case Tipo::conto_bancario:
            return 2;
        case Tipo::uid:
            return 3;
        case Tipo::telefono:
            return 4;
        case Tipo::email:
            return 5;
        case Tipo::data_nascita:
            return 6;
        case Tipo::targa_ch:
            return 7;
        case Tipo::indirizzo:
            return 8;
        case Tipo::nome_azienda:
            return 9;
        case Tipo::egrid:
        case Tipo::carta_credito:
        case Tipo::url:
        case Tipo::ipv4:
        case Tipo::ipv6:
        case Tipo::numero_pratica:
        case Tipo::numero_fondo:
        case Tipo::riferimento_pagamento:
        case Tipo::cercato_da_te:
            return 10;
        case Tipo::npa_ch:
        case Tipo::codice_qr:
            break;
    }
    return std::nullopt;
}

}  // namespace

// Only the decision and the redactions change; reviewed_by_user stays as it was, unlike in
// session_set_doubt_value_review.
bool session_set_entity_review(state::DocumentSession& session, const testo::Uuid& entity_id,
                               bool accepted) {
    const auto entita = std::find_if(session.entities.begin(), session.entities.end(),
                                     [&](const testo::Entita& e) { return e.id == entity_id; });
    if (entita == session.entities.end()) return false;
    std::vector<state::Redaction> nuove;
    if (accepted) {
        entita->decision = testo::Decisione::accettata;
        for (const auto& riquadro : entita->rects) {
            nuove.push_back({state::RedactionId{testo::nuovo_uuid_v4()}, riquadro, entita->page,
                             redazione::OrigineRedazione::entita, entity_id});
        }
    } else {
        entita->decision = testo::Decisione::rifiutata;
    }
    // Runs after a rejection as well, and before the new redactions are appended, since those are
    // linked to the same entity and would be removed with the old. Accepting a finding with three
    // boxes twice therefore still leaves three redactions.
    std::erase_if(session.redactions,
                  [&](const state::Redaction& r) { return redazione::collegata_a(r, entity_id); });
    session.redactions.insert(session.redactions.end(), nuove.begin(), nuove.end());
    return true;
}

void session_set_type_enabled(state::DocumentSession& session, std::string_view label,
                              bool enabled) {
    // The label is recorded even when no finding belongs to it, so the state of the box does not
    // depend on what the document contains.
    if (enabled) {
        session.disabled_boxes.erase(std::string(label));
    } else {
        session.disabled_boxes.emplace(label);
    }
    std::vector<testo::Uuid> della_casella;
    for (const auto& e : session.entities) {
        if (testo::etichetta_casella(e.kind) == label) della_casella.push_back(e.id);
    }
    // Each call searches the session again by id. It edits findings in place and adds or removes
    // none, so the collected ids remain valid throughout.
    for (const auto& id : della_casella) session_set_entity_review(session, id, enabled);
}

// Only switches off: a box the selection does not list keeps its current state and its findings
// keep their decisions. The selection holds codes while the session records labels, and the list
// of boxes links the two.
void apply_batch_selection(state::DocumentSession& session, const state::Selezione& selezione) {
    for (const auto& casella : batch_check_boxes()) {
        // The file-name box switches no finding, but is recorded like the others: the export
        // from the document screen reads it back to keep the document's own name.
        if (selezione.caselle_disattivate.contains(std::string(casella.code))) {
            session_set_type_enabled(session, casella.label, false);
        }
    }
    session.privacy_massima = selezione.privacy_massima;
}

std::vector<TermineNome> file_name_kinds(const std::vector<testo::Entita>& entities,
                                         const std::set<std::string>& disabled_codes) {
    std::vector<TermineNome> termini;
    for (const auto& e : entities) {
        // The box and the class decide, not the finding's decision: the text of a rejected finding
        // is returned too as long as its box is not disabled.
        if (disabled_codes.contains(std::string(testo::chiave_casella(e.kind)))) continue;
        const auto classe = classe_nome_file(e.kind.valore);
        if (!classe) continue;
        const auto testo_pulito = testo::senza_spazi(e.text);
        if (testo_pulito.empty()) continue;
        termini.push_back({*classe, std::string(testo_pulito)});
    }
    // unique drops only neighbouring repeats, so equal terms must first be brought together: (2,
    // X), (0, Anna), (2, X) becomes (0, Anna), (2, X).
    std::sort(termini.begin(), termini.end());
    termini.erase(std::unique(termini.begin(), termini.end()), termini.end());
    return termini;
}

}  // namespace velocarta::review
