/*
 * Drives the detection and review commands and checks both the JSON they answer and the session
 * state they leave behind. Most tests put findings straight into a registered document, so no
 * analysis has to run; the last three run detect_entities on generated PDFs. Findings and
 * redactions are separate lists in the session, tied by a link from a redaction to its finding, so
 * the tests look at both after a decision. A refused command must leave the whole state as it was.
 */
#include "commands/detection_review.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "commands/comandi_prova.hpp"
#include "review/review_decisions.hpp"
#include "support/documenti_analisi.hpp"
#include "support/documenti_campione.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::commands {
namespace {

using prova::con_documento;
using prova::errore;
using prova::errore_di;
using prova::json_di;
using testo::DocumentRect;
using testo::Tipo;

// A finding as the analysis leaves it: covered, one linked redaction per box.
testo::Uuid aggiungi(state::AppState& stato, const testo::Uuid& documento, testo::TipoEntita tipo,
                     std::string valore, std::vector<DocumentRect> riquadri, bool dubbio = false) {
    // One string serves as both text arguments, so a test that sends this value back matches
    // whichever of the two texts a command compares.
    auto entita = testo::nuova_entita(tipo, 0, std::move(riquadri), valore, valore, "regola",
                                      "motivo", 0.95F, true);
    entita.needs_confirmation = dubbio;
    // The id is read before the finding is moved into the session, since the moved object must not
    // be read afterwards.
    const auto id = entita.id;
    prova::con_sessione(stato, documento, [&](state::DocumentSession& sessione) {
        sessione.entities.push_back(std::move(entita));
        // The finding has to be in the session before this call, which looks it up by id.
        // Accepting it is what creates the linked redactions that collegate finds later.
        review::session_set_entity_review(sessione, id, true);
    });
    return id;
}

// Ids come back in the order of the session's redaction list, copied out so that they stay valid
// after the callback. An empty result means the finding is uncovered.
std::vector<state::RedactionId> collegate(state::AppState& stato, const testo::Uuid& documento,
                                          const testo::Uuid& entita) {
    std::vector<state::RedactionId> ids;
    prova::con_sessione(stato, documento, [&](const state::DocumentSession& sessione) {
        for (const auto& r : sessione.redactions) {
            if (redazione::collegata_a(r, entita)) ids.push_back(r.id);
        }
    });
    return ids;
}

// The reference points into the answer passed in, so that answer must live as long as the result
// is used. ADD_FAILURE does not end the test, so a miss still needs something to return: the
// static null value, which outlives the call.
const nlohmann::json& vista(const nlohmann::json& stato, const testo::Uuid& entita) {
    static const nlohmann::json nessuna;
    for (const auto& e : stato["entities"]) {
        if (e["id"] == testo::testo_uuid(entita)) return e;
    }
    ADD_FAILURE() << "no entity " << testo::testo_uuid(entita);
    return nessuna;
}

// The flag is written without quotes so that it reaches the command as a JSON boolean, not as a
// string.
std::string riesame(const testo::Uuid& documento, const testo::Uuid& entita, bool accettata) {
    return con_documento(documento, R"("entityId":")" + testo::testo_uuid(entita) +
                                        R"(","accepted":)" + (accettata ? "true" : "false"));
}

class DetectionReviewTest : public ::testing::Test {
  protected:
    // One page with no content is enough where findings are added by hand. Tests that open two
    // documents pass different names, because the files share one folder.
    testo::Uuid apri(const std::string& nome = "atto.pdf") {
        return prova::registra_pdf(*comandi.stato, cartella, nome, fixture::pdf_semplice({{}}));
    }
    // The raw text lets one comparison cover the whole answered state, order included. An answer
    // without JSON becomes an empty string.
    std::string sessione_json(const testo::Uuid& id) {
        return runtime::answer_json(comandi.chiama("list_entities", con_documento(id)))
            .value_or("");
    }

    // Members are destroyed in reverse order, so the folder outlives the application state that
    // has documents open from it.
    fixture::CartellaTemporanea cartella;
    prova::Comandi comandi;
};

TEST_F(DetectionReviewTest, AcceptingCoversEachBoxAfreshAndRejectingUncovers) {
    const auto id = apri();
    auto& stato = *comandi.stato;
    state::RedactionId manuale{testo::nuovo_uuid_v4()};
    prova::con_sessione(stato, id, [&](state::DocumentSession& s) {
        // This redaction has no link to a finding, so no decision about a finding may move or
        // remove it.
        s.redactions.push_back(
            {manuale, {1, 1, 2, 2}, 0, redazione::OrigineRedazione::manuale, {}});
    });
    // Three boxes on one doubtful finding give three linked redactions, enough to tell one
    // covering per box from one per finding.
    const auto tre = aggiungi(stato, id, Tipo::nome_persona, "Anna Meier",
                              {{10, 10, 40, 20}, {10, 30, 40, 40}, {10, 50, 40, 60}}, true);
    const auto altra = aggiungi(stato, id, Tipo::email, "a@b.ch", {{50, 50, 90, 60}});

    // The set starts with the three ids made when the finding was added, so even the first round
    // must bring new ones. After two rounds it holds 3 + 3 + 3 = 9 different ids.
    const auto iniziali = collegate(stato, id, tre);
    std::set<state::RedactionId> viste(iniziali.begin(), iniziali.end());
    for (int giro = 0; giro < 2; ++giro) {
        const auto risposta = json_di(comandi.chiama("set_entity_review", riesame(id, tre, true)));
        EXPECT_EQ(vista(risposta, tre)["accepted"], true);
        EXPECT_EQ(vista(risposta, tre)["needs_confirmation"], true) << "the doubt stays";
        // Deciding a single finding does not mark it as reviewed, unlike the decision by kind and
        // value tested further down.
        EXPECT_EQ(vista(risposta, tre)["reviewed_by_user"], false);
        const auto nuove = collegate(stato, id, tre);
        ASSERT_EQ(nuove.size(), 3U);
        for (const auto& r : nuove) EXPECT_TRUE(viste.insert(r).second) << "a new id each time";
        // One manual redaction, three for this finding and one for the other make 5. If accepting
        // again kept the old coverings, the first round would already give 8.
        EXPECT_EQ(risposta["redactions"].size(), 5U);
        EXPECT_EQ(risposta["redactions"][0]["id"], testo::testo_uuid(manuale.uuid));
    }

    const auto respinta = json_di(comandi.chiama("set_entity_review", riesame(id, tre, false)));
    EXPECT_EQ(vista(respinta, tre)["accepted"], false);
    EXPECT_TRUE(collegate(stato, id, tre).empty());
    EXPECT_EQ(collegate(stato, id, altra).size(), 1U);
    // Of the 5 redactions, the 3 linked to the rejected finding are gone; the manual one and the
    // e-mail's remain.
    EXPECT_EQ(respinta["redactions"].size(), 2U);
}

TEST_F(DetectionReviewTest, AFindingOfAnotherDocumentIsRefusedAndNothingChanges) {
    const auto uno = apri("uno.pdf");
    const auto due = apri("due.pdf");
    const auto di_due =
        aggiungi(*comandi.stato, due, Tipo::avs, "756.1234.5678.97", {{1, 1, 9, 9}});
    // Both sessions are recorded, since a wrong lookup could change either the document named in
    // the request or the one that owns the finding.
    const auto prima_uno = sessione_json(uno);
    const auto prima_due = sessione_json(due);
    // The finding exists in the application but not in the named document, so the lookup must stay
    // within that one session.
    EXPECT_EQ(errore_di(comandi.chiama("set_entity_review", riesame(uno, di_due, false))),
              errore("entita' non appartenente al documento aperto", "sessione",
                     "entita_non_del_documento"));
    EXPECT_EQ(sessione_json(uno), prima_uno);
    EXPECT_EQ(sessione_json(due), prima_due);
}

TEST_F(DetectionReviewTest, ADoubtIsDecidedForEveryFindingOfItsKindAndValue) {
    const auto id = apri();
    auto& stato = *comandi.stato;
    std::vector<testo::Uuid> dubbi;
    for (int i = 0; i < 3; ++i) {
        // The boxes run from 10 to 20, 30 to 40 and 50 to 60, so the three findings differ in
        // place but share kind, value and doubt.
        dubbi.push_back(aggiungi(stato, id, Tipo::nome_persona, "mario rossi",
                                 {{10, 10.0 + 20 * i, 40, 20.0 + 20 * i}}, true));
    }
    // Same kind and value as the doubts but without the doubt flag, to show that the flag is part
    // of the match.
    const auto sicura = aggiungi(stato, id, Tipo::nome_persona, "mario rossi", {{60, 10, 90, 20}});
    // Same value and also a doubt, but of a searched-term kind, to show that the kind is part of
    // the match too.
    const auto cercata =
        aggiungi(stato, id, testo::TipoEntita::cercato_da_te(testo::nuovo_uuid_v4()), "mario rossi",
                 {{60, 30, 90, 40}}, true);
    const auto prima = sessione_json(id);
    // Returns the undecoded answer, because the calls below expect an error in some cases and a
    // state in others.
    const auto chiedi = [&](std::string_view kind, std::string_view value, bool accettata) {
        return comandi.chiama(
            "set_doubt_value_review",
            con_documento(id, std::string(R"("kind":")") + std::string(kind) + R"(","value":")" +
                                  std::string(value) + R"(","accepted":)" +
                                  (accettata ? "true" : "false")));
    };
    const auto nessun_dubbio = errore("nessun dubbio da controllare con quel tipo e quel valore",
                                      "sessione", "nessun_dubbio");
    EXPECT_EQ(errore_di(chiedi("nome_persona", "Mario Rossi", false)), nessun_dubbio)
        << "the value is compared byte for byte";
    EXPECT_EQ(errore_di(chiedi("cercato_da_te", "mario rossi", false)), nessun_dubbio)
        << "a searched term's kind is named regola_utente";
    // Neither refused request may have changed anything, not even partly.
    EXPECT_EQ(sessione_json(id), prima);

    const auto tenute = json_di(chiedi("nome_persona", "mario rossi", false));
    // One request settles all three doubts: they lose their redactions and, though rejected, count
    // as reviewed by the user.
    for (const auto& d : dubbi) {
        EXPECT_EQ(vista(tenute, d)["accepted"], false);
        EXPECT_EQ(vista(tenute, d)["reviewed_by_user"], true);
        EXPECT_TRUE(collegate(stato, id, d).empty());
    }
    EXPECT_EQ(vista(tenute, sicura)["accepted"], true) << "not a doubt: untouched";
    EXPECT_EQ(vista(tenute, sicura)["reviewed_by_user"], false);
    EXPECT_EQ(collegate(stato, id, sicura).size(), 1U);
    EXPECT_EQ(vista(tenute, cercata)["reviewed_by_user"], false);

    // The previous decision left this finding unreviewed although the value is equal. Asked for
    // under its own kind name, it is the one finding that matches.
    const auto coperte = json_di(chiedi("regola_utente", "mario rossi", true));
    EXPECT_EQ(vista(coperte, cercata)["accepted"], true);
    EXPECT_EQ(vista(coperte, cercata)["reviewed_by_user"], true);
    EXPECT_EQ(collegate(stato, id, cercata).size(), 1U);
    EXPECT_EQ(coperte["redactions"].back()["origin"], "ovunque") << "new coverings come last";
}

TEST_F(DetectionReviewTest, ConfirmingChecksTheCoveredDoubtsOnly) {
    const auto id = apri();
    auto& stato = *comandi.stato;
    // The document has no findings yet. Unlike set_doubt_value_review, which answers an error when
    // no doubt matches, this command treats an empty match as success.
    EXPECT_EQ(runtime::answer_json(comandi.chiama("confirm_all_doubts", con_documento(id))),
              sessione_json(id))
        << "nothing to confirm still answers the state";
    const auto coperto = aggiungi(stato, id, Tipo::telefono, "0791234567", {{1, 1, 9, 9}}, true);
    const auto tenuto = aggiungi(stato, id, Tipo::telefono, "0797654321", {{1, 20, 9, 29}}, true);
    const auto certo = aggiungi(stato, id, Tipo::email, "x@y.ch", {{1, 40, 9, 49}});
    json_di(comandi.chiama("set_entity_review", riesame(id, tenuto, false)));
    // Taken after the rejection, so the list holds the coverings of the accepted doubt and of the
    // certain finding. Comparing it whole later, ids included, shows that confirming does not
    // cover anything afresh.
    const auto redazioni_prima =
        json_di(comandi.chiama("list_entities", con_documento(id)))["redactions"];

    const auto risposta = json_di(comandi.chiama("confirm_all_doubts", con_documento(id)));
    EXPECT_EQ(vista(risposta, coperto)["reviewed_by_user"], true);
    // A doubt whose redaction was taken away is not confirmed by the bulk command; it stays
    // unreviewed, as does the finding that was never in doubt.
    EXPECT_EQ(vista(risposta, tenuto)["reviewed_by_user"], false);
    EXPECT_EQ(vista(risposta, certo)["reviewed_by_user"], false);
    EXPECT_EQ(vista(risposta, coperto)["accepted"], true);
    EXPECT_EQ(risposta["redactions"], redazioni_prima);
}

TEST_F(DetectionReviewTest, AKindBoxSwitchesAllItsFindingsBothIbanKindsTogether) {
    const auto id = apri();
    auto& stato = *comandi.stato;
    const auto estero = aggiungi(stato, id, Tipo::iban, "DE89370400440532013000", {{1, 1, 9, 9}});
    const auto svizzero =
        aggiungi(stato, id, Tipo::iban_ch, "CH9300762011623852957", {{1, 20, 9, 29}});
    const auto nome = aggiungi(stato, id, Tipo::nome_persona, "Anna Meier", {{1, 40, 9, 49}});
    // Takes the label shown for the box rather than a kind code, since one label can stand for
    // several kinds.
    const auto casella = [&](std::string_view label, bool enabled) {
        return json_di(comandi.chiama(
            "set_type_enabled",
            con_documento(id, std::string(R"("kind":")") + std::string(label) + R"(","enabled":)" +
                                  (enabled ? "true" : "false"))));
    };

    // The IBAN box governs both the iban and iban_ch kinds, so one switch uncovers two findings
    // and leaves the name alone.
    const auto spenta = casella("IBAN", false);
    EXPECT_EQ(vista(spenta, estero)["accepted"], false);
    EXPECT_EQ(vista(spenta, svizzero)["accepted"], false);
    EXPECT_EQ(vista(spenta, nome)["accepted"], true);
    EXPECT_TRUE(collegate(stato, id, estero).empty() && collegate(stato, id, svizzero).empty());
    // The projection compares the label of each box, so the search does not depend on the position
    // of the IBAN entry.
    const auto iban = std::ranges::find(spenta["type_boxes"], nlohmann::json("IBAN"),
                                        [](const nlohmann::json& b) { return b["label"]; });
    ASSERT_NE(iban, spenta["type_boxes"].end());
    // Both kinds are counted in a single box: total is 2, and checked falls to 0 because neither
    // finding is accepted any more.
    EXPECT_EQ(*iban,
              nlohmann::json::parse(
                  R"({"label":"IBAN","code":"iban","total":2,"checked":0,"enabled":false})"));

    // Switched on again, a finding rejected by hand is covered too.
    json_di(comandi.chiama("set_entity_review", riesame(id, nome, false)));
    const auto accesa = casella("IBAN", true);
    EXPECT_EQ(vista(accesa, estero)["accepted"], true);
    EXPECT_EQ(collegate(stato, id, svizzero).size(), 1U);
    EXPECT_EQ(vista(casella("Nome di persona", true), nome)["accepted"], true);

    // A label that belongs to no box is not an error: the findings stay equal to this copy.
    const auto prima = json_di(comandi.chiama("list_entities", con_documento(id)))["entities"];
    EXPECT_EQ(casella("Nessuna casella", false)["entities"], prima);
    prova::con_sessione(stato, id, [](const state::DocumentSession& s) {
        // IBAN is absent because it was switched on again, while the unknown label is kept even
        // though it matched no finding.
        EXPECT_EQ(s.disabled_boxes, std::set<std::string>{"Nessuna casella"});
    });
}

TEST_F(DetectionReviewTest, MaximumPrivacyAnswersTheValueGiven) {
    const auto id = apri();
    // Asking for true twice tells setting a value from toggling it: a toggle would answer false
    // the second time.
    for (const bool valore : {true, true, false}) {
        const auto risposta = comandi.chiama(
            "set_privacy_massima",
            con_documento(id, std::string(R"("enabled":)") + (valore ? "true" : "false")));
        // The answer is a bare JSON boolean, not the review state that the other decisions return.
        EXPECT_EQ(runtime::answer_json(risposta), valore ? "true" : "false");
        prova::con_sessione(*comandi.stato, id, [&](const state::DocumentSession& s) {
            EXPECT_EQ(s.privacy_massima, valore);
        });
    }
}

TEST_F(DetectionReviewTest, EveryCommandRefusesAnUnknownDocument) {
    const auto ignoto = testo::nuovo_uuid_v4();
    const std::string entita = testo::testo_uuid(testo::nuovo_uuid_v4());
    // The other arguments are complete for each command, so the refusal comes from the unknown
    // document and not from a missing argument.
    const std::pair<const char*, std::string> chiamate[] = {
        {"detect_entities", ""},
        {"list_entities", ""},
        {"set_entity_review", R"("entityId":")" + entita + R"(","accepted":true)"},
        {"set_doubt_value_review", R"("kind":"iban","value":"x","accepted":true)"},
        {"confirm_all_doubts", ""},
        {"set_type_enabled", R"("kind":"IBAN","enabled":false)"},
        {"set_privacy_massima", R"("enabled":true)"},
    };
    for (const auto& [comando, altro] : chiamate) {
        EXPECT_EQ(errore_di(comandi.chiama(comando, con_documento(ignoto, altro))),
                  errore("documento non aperto", "sessione", "documento_sconosciuto"))
            << comando;
    }
    // Refused requests must give back their place in the count too. A count left above zero would
    // hold back a later analysis, as the held PendingRequest does in a test below.
    EXPECT_EQ(comandi.stato->pending_requests.load(), 0U);
}

state::StatoRilevazione stato_rilevazione(state::AppState& stato, const testo::Uuid& id) {
    // The value is copied out in the callback, so the caller keeps no hold on the session and can
    // poll while an analysis works on the same document.
    auto esito = state::StatoRilevazione::non_eseguita;
    prova::con_sessione(stato, id,
                        [&](const state::DocumentSession& s) { esito = s.detection_state; });
    return esito;
}

TEST_F(DetectionReviewTest, TheAnalysisReportsEachPageToThePageAndAnswersTheReviewState) {
    // The scanned page is made with this builder, so the same builder must go into the PDF, and it
    // may be moved there only once that page exists.
    fixture::CostruttorePdf costruttore = prova::costruttore_documento();
    fixture::PaginaFixture testo;
    testo.contenuto = prova::contenuto(
        {{72, 760, "Ricorrente: Anna Meier"}, {72, 740, "E-Mail anna.meier@example.ch"}});
    auto scansione = prova::pagina_scansionata(
        costruttore, {{72, 760, "Telefono 044 123 45 67", 14}, {72, 730, "Zurigo, 3 marzo", 14}});
    const auto id =
        prova::registra_pdf(*comandi.stato, cartella, "atto.pdf",
                            fixture::pdf_semplice({testo, scansione}, "", std::move(costruttore)));
    // An earlier run that failed does not keep the document from being analysed again.
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& s) {
        s.detection_state = state::StatoRilevazione::fallita;
    });

    const auto risposta = json_di(comandi.chiama("detect_entities", con_documento(id)));
    EXPECT_EQ(stato_rilevazione(*comandi.stato, id), state::StatoRilevazione::conclusa);
    std::set<std::string> tipi;
    for (const auto& e : risposta["entities"]) tipi.insert(e["kind"].get<std::string>());
    EXPECT_TRUE(tipi.contains("email")) << risposta["entities"];
    EXPECT_TRUE(tipi.contains("telefono")) << "read by OCR from the scan";
    // Pages are counted from 1 in the answer but from 0 in the progress events: the scanned second
    // page is 2 here and 1 in the event below.
    EXPECT_EQ(risposta["pages_ocr"], nlohmann::json::parse("[2]"));

    const std::string testo_id = testo::testo_uuid(id);
    std::vector<std::string> eventi;
    // Waits for two events instead of reading what has arrived, so the check does not depend on
    // their timing against the answer. One is expected per page, in page order, with a phase that
    // tells text reading from OCR.
    for (const auto& e : comandi.shell->wait_for_events("avanzamento", 2))
        eventi.push_back(e.payload_json);
    EXPECT_EQ(
        eventi,
        (std::vector<std::string>{
            R"({"id_documento":")" + testo_id + R"(","fase":"lettura","pagina":0,"pagine":2})",
            R"({"id_documento":")" + testo_id + R"(","fase":"ocr","pagina":1,"pagine":2})"}));
}

TEST_F(DetectionReviewTest, ASecondAnalysisIsRefusedWhileOneRunsAndShortCommandsStillAnswer) {
    fixture::PaginaFixture pagina;
    pagina.contenuto = prova::contenuto({{72, 760, "Ricorrente: Anna Meier, Bern"}});
    const auto id =
        prova::registra_pdf(*comandi.stato, cartella, "atto.pdf", fixture::pdf_semplice({pagina}));
    // A request pending in the foreground holds the analysis before its first page.
    std::optional<state::PendingRequest> attesa(std::in_place, *comandi.stato);
    // Started without waiting for its answer, which cannot come while the pending request is held.
    auto prima = comandi.avvia("detect_entities", con_documento(id));
    // The limit turns an analysis that never starts into a failed assertion instead of an endless
    // loop.
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (stato_rilevazione(*comandi.stato, id) != state::StatoRilevazione::in_corso &&
           std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(stato_rilevazione(*comandi.stato, id), state::StatoRilevazione::in_corso);

    EXPECT_EQ(
        errore_di(comandi.chiama("detect_entities", con_documento(id))),
        errore("rilevazione in corso: aspetta che finisca", "rilevazione", "rilevazione_in_corso"));
    // Listing still answers during the analysis, with no findings because no page has been read
    // yet.
    EXPECT_EQ(json_di(comandi.chiama("list_entities", con_documento(id)))["entities"].size(), 0U);
    // A wait of zero seconds only looks: the first call must still be unanswered, which proves
    // that the two commands above ran alongside it.
    EXPECT_EQ(prima.answer.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    // Has to come before the wait for the first answer, since the analysis goes on once this
    // request is gone.
    attesa.reset();
    const auto risposta = json_di(prova::Comandi::risposta(prima));
    EXPECT_TRUE(risposta.contains("type_boxes"));
    EXPECT_EQ(comandi.shell->wait_for_events("avanzamento", 1).size(), 1U)
        << "the running analysis reports through the replaced sink";
}

TEST_F(DetectionReviewTest, AnAnalysisThatFailsInTheEngineAnswersTheEnginesError) {
    const auto id =
        prova::registra_pdf(*comandi.stato, cartella, "rotto.pdf", fixture::pdf_pagina_rifiutata());
    // This local hides the helper of the same name for the rest of the test, so the fields are
    // checked one by one.
    const auto errore = errore_di(comandi.chiama("detect_entities", con_documento(id)));
    EXPECT_EQ(errore.category, "motore");
    EXPECT_EQ(errore.code, "pagina_illeggibile");
    // The page is given as text and counted from 1, so the first page is "1".
    EXPECT_EQ(errore.params, (std::map<std::string_view, std::string>{{"page", "1"}}));
    // A failure must not leave the state at in_corso, which would refuse the next attempt; a
    // document marked fallita can be analysed again.
    EXPECT_EQ(stato_rilevazione(*comandi.stato, id), state::StatoRilevazione::fallita);
}

}  // namespace
}  // namespace velocarta::commands
