/*
 * Runs commands from request to answer against a real application state and checks that each
 * outcome is answered: a result, a session error, an exception, a state that is not there. The
 * order under test is states first, then arguments, then the body. After a body has failed, the
 * count of pending requests must be back at zero and the session lock free, or later commands
 * would be held up.
 */
#include "runtime/command.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "state/state.hpp"
#include "support/pdf_fixture.hpp"
#include "support/richiesta_prova.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::runtime {
namespace {

using prova::json;

// list_entities's frame over the real sessions: the page count of the document, or the
// session error, or an exception thrown while the session lock is held.
CommandDefinition conta_pagine() {
    // Listing StateKey::state is what makes the dereference of context.states.state in the body
    // valid: run_request refuses the command before the body if that state is null.
    return define_command("list_entities", {StateKey::state},
                          arguments(Arg<testo::Uuid>{"documentId"}),
                          [](const CommandContext& context, testo::Uuid id) -> BodyResult {
                              // The guard holds the lock until the body is left, by return or by
                              // exception, and the session pointer is used within that time.
                              auto guard = state::lock_sessions_foreground(*context.states.state);
                              const auto* sessione = guard.data().find(id);
                              if (sessione == nullptr)
                                  return std::unexpected(state::error_documento_non_aperto());
                              // The file name is the switch: a test registers a document called
                              // guasto.pdf to get a throw under the lock.
                              if (sessione->path.filename() == "guasto.pdf") {
                                  throw std::runtime_error("pagina illeggibile");
                              }
                              return json_answer(pdf::pdf_page_count(sessione->pdf));
                          });
}

// GoogleTest builds a new fixture for each test, so a test may swap the states without affecting
// the next.
class CommandTest : public ::testing::Test {
  protected:
    Answer esegui(const CommandDefinition& command, Payload payload) {
        auto prova = prova::richiesta(std::string(command.name), std::move(payload));
        run_request(command, stati, std::move(prova.request));
        return prova::attendi(prova.answer);
    }
    Payload documento(const testo::Uuid& id) {
        return nlohmann::json{{"documentId", testo::testo_uuid(id)}};
    }

    // The blocco state is left null, which the test on unmanaged states relies on.
    ManagedStates stati{state::app_state_new(), nullptr, nullptr, std::make_shared<CodaApertura>()};
    fixture::CartellaTemporanea cartella;
};

TEST_F(CommandTest, AnUnknownDocumentAnswersTheSessionRecordAndLowersTheCount) {
    const Answer answer =
        esegui(conta_pagine(), json(R"({"documentId":"00000000-0000-4000-8000-000000000000"})"));
    ASSERT_TRUE(std::holds_alternative<ErrorAnswer>(answer));
    EXPECT_TRUE(rejects(answer));
    EXPECT_EQ(
        answer_json(answer),
        R"({"category":"sessione","code":"documento_sconosciuto","message":"documento non aperto"})");
    EXPECT_EQ(stati.state->pending_requests.load(), 0U);
}

TEST_F(CommandTest, AnExceptionInTheLockedSectionAnswersAndTheNextCommandRuns) {
    // The sound document has two pages, so its answer, "2", cannot be confused with anything from
    // the one that fails.
    const auto guasto =
        prova::registra_pdf(*stati.state, cartella, "guasto.pdf", fixture::pdf_semplice({{}}));
    const auto sano =
        prova::registra_pdf(*stati.state, cartella, "sano.pdf", fixture::pdf_semplice({{}, {}}));

    const Answer fallita = esegui(conta_pagine(), documento(guasto));
    EXPECT_EQ(prova::testo_fallimento(fallita), "comando fallito: pagina illeggibile");
    // The count goes down during an exception too, not just on an ordinary return.
    EXPECT_EQ(stati.state->pending_requests.load(), 0U);

    // The session lock was released on the way out: the next command takes it and answers.
    const Answer riuscita = esegui(conta_pagine(), documento(sano));
    EXPECT_FALSE(rejects(riuscita));
    EXPECT_EQ(answer_json(riuscita), "2");
}

TEST_F(CommandTest, AnExceptionOfAnyTypeStillAnswers) {
    // An int is no std::exception and has no message to quote, so it takes a catch-all and a fixed
    // text.
    const auto command = define_command("info_app", {}, arguments(),
                                        [](const CommandContext&) -> BodyResult { throw 42; });
    EXPECT_EQ(prova::testo_fallimento(esegui(command, json("{}"))),
              "comando fallito: eccezione sconosciuta");
}

TEST_F(CommandTest, AStateNotUnderManagementFailsBeforeAnyArgumentIsRead) {
    // Two things are wrong at once, the null state and the missing documentId. The answer names
    // the state, which shows it is checked first.
    stati.state = nullptr;
    EXPECT_EQ(prova::testo_fallimento(esegui(conta_pagine(), json("{}"))),
              "state `state` not managed for command `list_entities`");
    const auto batch =
        define_command("blocco_chiudi", {StateKey::state, StateKey::blocco}, arguments(),
                       [](const CommandContext&) -> BodyResult { return json_answer(nullptr); });
    // With the first state back in place, the check moves on to the second key of the list and
    // names blocco.
    stati.state = state::app_state_new();
    EXPECT_EQ(prova::testo_fallimento(esegui(batch, json("{}"))),
              "state `blocco` not managed for command `blocco_chiudi`");
}

TEST_F(CommandTest, AnswersAreBytesOrJsonAndARequestIsAnsweredOnce) {
    const auto bytes =
        define_command("render_page", {}, arguments(), [](const CommandContext&) -> BodyResult {
            return BytesAnswer{{1, 0, 0, 0, 1, 0, 0, 0, 255, 255, 255}};
        });
    const Answer answer = esegui(bytes, json("{}"));
    ASSERT_TRUE(std::holds_alternative<BytesAnswer>(answer));
    EXPECT_EQ(std::get<BytesAnswer>(answer).bytes.size(), 11U);
    // Bytes have no JSON text, which is how a caller tells the two kinds of success apart.
    EXPECT_EQ(answer_json(answer), std::nullopt);

    int risposte = 0;
    // The second respond must be dropped silently: the callback has run once although two answers
    // were given.
    Responder responder([&](Answer) { ++risposte; });
    responder.respond(json_answer(true));
    responder.respond(json_answer(false));
    EXPECT_EQ(risposte, 1);
    EXPECT_TRUE(responder.answered());
}

TEST(AnswerTest, TextThatIsNotUtf8ReachesThePageReplaced) {
    // The byte 0xFF cannot occur in UTF-8, and nlohmann's default dump throws on it. The expected
    // text has U+FFFD in its place, the bytes EF BF BD.
    EXPECT_EQ(json_answer(nlohmann::ordered_json("a\xFF")).json, "\"a\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace velocarta::runtime
