/*
 * Follows a request from its command name to its answer. A CommandTable holds the bodies, a
 * Dispatcher joins it to the managed states, and invoke_handler tells whether the name was taken
 * on; when it was not, the request is still unanswered and can go to answer_not_found. Tests build
 * requests with prova::richiesta and wait on their futures. The two concurrency tests hold bodies
 * at a Cancello, to see what still gets answered while it is shut.
 */
#include "lib/lib.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "support/richiesta_prova.hpp"

namespace velocarta::lib {
namespace {

using namespace std::chrono_literals;
using prova::json;

// A body that waits until the test lets it go, telling when it has started.
struct Cancello {
    std::promise<void> aperto;
    // Must stay declared after `aperto`, since members are initialised in that order and this one
    // is made from it. It is a shared future so that several bodies can wait on it at once.
    std::shared_future<void> apertura = aperto.get_future().share();
    std::atomic<int> partiti = 0;

    runtime::CommandDefinition comando(std::string_view nome) {
        // The body keeps a pointer to this Cancello, which therefore has to outlive every body
        // that runs. The tests declare it before the Dispatcher and wait for all answers before
        // they end.
        return runtime::define_command(
            nome, {}, runtime::arguments(),
            [this](const runtime::CommandContext&) -> runtime::BodyResult {
                // Counted before the wait, so a body held at the gate is already included.
                ++partiti;
                // A deadline, so a test that fails before opening the gate does not hang.
                apertura.wait_for(30s);
                return runtime::json_answer("fatto");
            });
    }
    // Returns silently when the deadline passes, so a caller that depends on the number has to
    // check `partiti` afterwards.
    void attendi_partiti(int quanti) {
        const auto scadenza = std::chrono::steady_clock::now() + 30s;
        while (partiti.load() < quanti && std::chrono::steady_clock::now() < scadenza) {
            std::this_thread::sleep_for(1ms);
        }
    }
};

runtime::CommandDefinition risponde_subito(std::string_view nome) {
    return runtime::define_command(nome, {}, runtime::arguments(),
                                   [](const runtime::CommandContext&) -> runtime::BodyResult {
                                       return runtime::json_answer(true);
                                   });
}

class LibTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture object for each test, so a path put into the queue by one test is
    // not seen by another.
    runtime::ManagedStates stati{state::app_state_new(), nullptr, nullptr,
                                 std::make_shared<runtime::CodaApertura>()};
};

TEST_F(LibTest, NamesAreMatchedWholeAsBytesAndAnUnknownOneIsNotFound) {
    Dispatcher dispatcher(stati, command_table());
    // A different case, a trailing blank, a mere prefix and an unknown name: none may reach
    // traccia_evento, which is dispatched under its exact name further down.
    for (const char* nome : {"Traccia_evento", "traccia_evento ", "traccia", "comando_nuovo"}) {
        auto prova = prova::richiesta(nome, json("{}"));
        EXPECT_FALSE(invoke_handler(dispatcher, prova.request)) << nome;
        // A refused request must not have been answered yet, because answer_not_found takes it
        // over and gives the answer.
        EXPECT_FALSE(prova.request.responder.answered());
        answer_not_found(std::move(prova.request));
        EXPECT_EQ(prova::testo_fallimento(prova::attendi(prova.answer)),
                  std::string("Command ") + nome + " not found");
    }
    auto prova = prova::richiesta("traccia_evento", json(R"({"nome":"x"})"));
    EXPECT_TRUE(invoke_handler(dispatcher, prova.request));
    EXPECT_EQ(runtime::answer_json(prova::attendi(prova.answer)), "null");
}

TEST_F(LibTest, ATableNameWithoutItsBodyIsNotHandledYet) {
    // list_entities is a valid name, but this table is empty; the dispatcher reports it as not
    // handled.
    Dispatcher dispatcher(stati, CommandTable{});
    auto prova = prova::richiesta("list_entities", json("{}"));
    EXPECT_FALSE(invoke_handler(dispatcher, prova.request));
}

TEST_F(LibTest, OnlyTableNamesRegisterAndEachOnce) {
    CommandTable table;
    // `add` refuses a second body for the same name, a name outside the list, and the pending
    // opening, although invoke_handler does answer that last one.
    EXPECT_TRUE(table.add(risponde_subito("list_entities")));
    EXPECT_FALSE(table.add(risponde_subito("list_entities")));
    EXPECT_FALSE(table.add(risponde_subito("list_entitie")));
    EXPECT_FALSE(table.add(risponde_subito(APERTURA_SISTEMA_IN_ATTESA)));
    EXPECT_NE(table.find("list_entities"), nullptr);
    EXPECT_EQ(table.find("list_entitie"), nullptr);
    // Every listed name is 8 to 27 bytes long; a shorter or longer new one needs these bounds
    // changed with it.
    for (const auto& nome : COMMAND_NAMES) {
        EXPECT_GE(nome.name.size(), 8U);
        EXPECT_LE(nome.name.size(), 27U);
    }
}

TEST_F(LibTest, ThePendingOpeningIsAnsweredAtOnceAndStaysQueued) {
    Dispatcher dispatcher(stati, command_table());
    const auto chiedi = [&] {
        auto prova = prova::richiesta(std::string(APERTURA_SISTEMA_IN_ATTESA), json("{}"));
        EXPECT_TRUE(invoke_handler(dispatcher, prova.request));
        // Answered before the dispatch returned, on this thread.
        EXPECT_EQ(prova.answer.wait_for(0s), std::future_status::ready);
        return runtime::answer_json(prova.answer.get());
    };
    EXPECT_EQ(chiedi(), "false");
    // The dispatcher was built before this change and still sees it, because `coda` is a shared
    // pointer to the same object.
    stati.coda->path = "/tmp/consegnato.pdf";
    EXPECT_EQ(chiedi(), "true");
    // Still true the second time: asking does not take the path out of the queue.
    EXPECT_EQ(chiedi(), "true");

    // Without a queue the request still counts as handled. It gets a failure naming the state and
    // the command, so invoke_handler returns true.
    Dispatcher senza_coda(runtime::ManagedStates{stati.state, nullptr, nullptr, nullptr},
                          command_table());
    auto prova = prova::richiesta(std::string(APERTURA_SISTEMA_IN_ATTESA), json("{}"));
    EXPECT_TRUE(invoke_handler(senza_coda, prova.request));
    EXPECT_EQ(prova::testo_fallimento(prova.answer.get()),
              "state `coda` not managed for command `apertura_sistema_in_attesa`");
}

TEST_F(LibTest, LongCommandsRunSideBySideWhileAShortOneAnswers) {
    Cancello cancello;
    CommandTable table;
    table.add(cancello.comando("detect_entities"));
    table.add(cancello.comando("export_document"));
    table.add(risponde_subito("list_entities"));
    Dispatcher dispatcher(stati, std::move(table));

    auto analisi = prova::richiesta("detect_entities", json("{}"));
    auto esportazione = prova::richiesta("export_document", json("{}"));
    auto breve = prova::richiesta("list_entities", json("{}"));
    // The dispatch never waits for a body: both long commands are still blocked here.
    EXPECT_TRUE(invoke_handler(dispatcher, analisi.request));
    EXPECT_TRUE(invoke_handler(dispatcher, esportazione.request));
    // The gate is shut, so the count reaches 2 only if both bodies run at the same time; run one
    // after the other, it would stay at 1.
    cancello.attendi_partiti(2);
    EXPECT_EQ(cancello.partiti.load(), 2);
    EXPECT_TRUE(invoke_handler(dispatcher, breve.request));
    EXPECT_EQ(runtime::answer_json(prova::attendi(breve.answer)), "true");
    // A zero wait that times out means no answer yet: the short command has overtaken this one.
    EXPECT_EQ(analisi.answer.wait_for(0s), std::future_status::timeout);

    // One call releases all the waiting bodies. A promise can be set only once, so a second call
    // would throw.
    cancello.aperto.set_value();
    EXPECT_EQ(runtime::answer_json(prova::attendi(analisi.answer)), "\"fatto\"");
    EXPECT_EQ(runtime::answer_json(prova::attendi(esportazione.answer)), "\"fatto\"");
}

TEST_F(LibTest, BlockedShortCommandsDoNotHoldUpALongOne) {
    // More short commands waiting than there are short workers; the long one has its own.
    Cancello cancello;
    CommandTable table;
    table.add(cancello.comando("list_entities"));
    table.add(risponde_subito("detect_entities"));
    Dispatcher dispatcher(stati, std::move(table));
    std::vector<prova::RichiestaProva> brevi;
    // The requests are kept in a vector because their futures are needed again after the gate
    // opens.
    for (int i = 0; i < 16; ++i) {
        brevi.push_back(prova::richiesta("list_entities", json("{}")));
        EXPECT_TRUE(invoke_handler(dispatcher, brevi.back().request));
    }
    auto lunga = prova::richiesta("detect_entities", json("{}"));
    EXPECT_TRUE(invoke_handler(dispatcher, lunga.request));
    // This answer arrives with the gate still shut, so it did not wait for the 16 short commands
    // to finish.
    EXPECT_EQ(runtime::answer_json(prova::attendi(lunga.answer)), "true");
    // The gate has to open before the loop; otherwise the first wait would last until the bodies
    // reach their own deadline.
    cancello.aperto.set_value();
    for (auto& breve : brevi) {
        EXPECT_EQ(runtime::answer_json(prova::attendi(breve.answer)), "\"fatto\"");
    }
}

}  // namespace
}  // namespace velocarta::lib
