/*
 * Checks the steps by which a page's request becomes a command and the command's answer becomes an
 * HTTP reply. route_request sorts the request by path and method, payload_from_body reads the
 * arguments, and reply_for_answer picks status, type and body for the outcome. acknowledged_close
 * reads the id that the page sends back about a held close request. The functions are tested one
 * by one, with no web view and no shared state.
 */
#include "gtk/bridge.hpp"

#include <string>

#include <gtest/gtest.h>

#include "runtime/payload_json.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::gtk {
namespace {

std::vector<std::uint8_t> byte(std::string_view testo) {
    return {testo.begin(), testo.end()};
}
std::string testo(const std::vector<std::uint8_t>& byte) {
    return {byte.begin(), byte.end()};
}

TEST(RouteRequest, TellsCommandsShellServicesAndAssetsApart) {
    struct Caso {
        std::string_view path;
        std::string_view method;
        RouteKind kind;
        std::string_view dettaglio;  // the command, or the refusal
        const char* perche;
    };
    // The prefixes are matched with their slash: "/__ipc" alone falls to the shell services and is
    // refused there, while "/__ipcx/y" is an ordinary asset even as a POST. An unknown command
    // still routes as a command, so that the dispatch can answer for it.
    const Caso casi[] = {
        {"/__ipc/info_app", "POST", RouteKind::command, "info_app", "a command"},
        {"/__ipc/render_page?x=1", "POST", RouteKind::command, "render_page", "a query is no name"},
        {"/__ipc/nessuno", "POST", RouteKind::command, "nessuno",
         "any name: the dispatch decides whether it is a command"},
        {"/__shell/chiusura/registra", "POST", RouteKind::close_register, "", "close take-over"},
        {"/__shell/chiusura/ricevuta", "POST", RouteKind::close_acknowledge, "", "acknowledgement"},
        {"/__ipc/", "POST", RouteKind::refused, "the request names no command", "no name"},
        {"/__ipc", "POST", RouteKind::refused, "no such shell service: /__ipc", "no slash"},
        {"/__ipc/info_app", "GET", RouteKind::refused, "the bridge takes POST requests only",
         "a command is never a GET (a link or an image)"},
        {"/__shell/finestra/chiudi", "POST", RouteKind::refused,
         "no such shell service: /__shell/finestra/chiudi",
         "the page has no shell service to close windows"},
        {"/index.html", "GET", RouteKind::asset, "", "the page"},
        {"/assets/index-x.js", "GET", RouteKind::asset, "", "a file"},
        {"/__ipcx/y", "POST", RouteKind::asset, "", "only the bridge's own prefix"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.perche);
        const Route route = route_request(caso.path, caso.method);
        EXPECT_EQ(route.kind, caso.kind);
        // One column serves two fields. For assets and the close services it is empty, which also
        // checks that no command name was left in the route.
        EXPECT_EQ(route.kind == RouteKind::refused ? route.refusal : route.command, caso.dettaglio);
    }
}

TEST(PayloadFromBody, JsonArgumentsOrRawBytes) {
    const auto argomenti = payload_from_body("application/json", byte(R"({"documentId":"x"})"));
    ASSERT_TRUE(argomenti);
    EXPECT_EQ(std::get<nlohmann::json>(*argomenti), nlohmann::json({{"documentId", "x"}}));

    // A missing body gives an empty object and not null, so that a command without arguments still
    // gets a record.
    const auto vuoto = payload_from_body("", {});
    ASSERT_TRUE(vuoto);
    EXPECT_EQ(std::get<nlohmann::json>(*vuoto), nlohmann::json::object())
        << "no body: no arguments";

    // The bytes 0 and 255 must come through unchanged, since a raw body is not read as text.
    const auto grezzi = payload_from_body("application/octet-stream", {0, 255, 7});
    ASSERT_TRUE(grezzi);
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*grezzi), (std::vector<std::uint8_t>{0, 255, 7}));

    // Read so that a key given twice inside a record is seen, not silently replaced.
    const auto doppio =
        payload_from_body("application/json", byte(R"({"rect":{"x0":1,"x0":2,"y0":3}})"));
    ASSERT_TRUE(doppio);
    // The check is made on the value stored under the repeated key: it must be marked as repeated,
    // neither 1 nor 2.
    EXPECT_TRUE(runtime::repeated_member(std::get<nlohmann::json>(*doppio)["rect"]["x0"]));

    const auto rotto = payload_from_body("application/json", byte("{\"a\":"));
    ASSERT_FALSE(rotto);
    EXPECT_EQ(rotto.error(), "the request body is not JSON");
}

// The id must be a non-negative number in an object's "id" member. A negative number, a number in
// quotes, a missing member and a bare 3 all give no id, not an error or a zero.
TEST(AcknowledgedClose, ReadsTheRequestsId) {
    EXPECT_EQ(acknowledged_close(byte(R"({"id":3})")), 3U);
    EXPECT_EQ(acknowledged_close(byte(R"({"id":-1})")), std::nullopt);
    EXPECT_EQ(acknowledged_close(byte(R"({"id":"3"})")), std::nullopt);
    EXPECT_EQ(acknowledged_close(byte("{}")), std::nullopt);
    EXPECT_EQ(acknowledged_close(byte("3")), std::nullopt);
}

TEST(ReplyForAnswer, MapsEachAnswerKindToItsStatusAndType) {
    const HttpReply json = reply_for_answer(runtime::JsonAnswer{R"({"pagine":3})"});
    EXPECT_EQ(json.status, 200U);
    EXPECT_EQ(json.content_type, "application/json");
    EXPECT_EQ(testo(json.body), R"({"pagine":3})");

    const HttpReply grezzi = reply_for_answer(runtime::BytesAnswer{{1, 0, 2}});
    EXPECT_EQ(grezzi.status, 200U);
    EXPECT_EQ(grezzi.content_type, "application/octet-stream");
    EXPECT_EQ(grezzi.body, (std::vector<std::uint8_t>{1, 0, 2}));

    // A refusal by the command itself gets 422, apart from the 400 of a request that could not be
    // read. The body is compared as text, so the order of its members counts too.
    state::ErroreComando errore = state::error_documento_non_aperto();
    errore.params.emplace("id", "x");
    const HttpReply rifiuto = reply_for_answer(runtime::ErrorAnswer{errore});
    EXPECT_EQ(rifiuto.status, 422U);
    EXPECT_EQ(rifiuto.content_type, "application/json");
    EXPECT_EQ(
        testo(rifiuto.body),
        R"({"category":"sessione","code":"documento_sconosciuto","message":"documento non aperto","params":{"id":"x"}})");

    const HttpReply cornice = reply_for_answer(runtime::FrameFailure{"missing `documentId`"});
    EXPECT_EQ(cornice.status, 400U);
    EXPECT_EQ(cornice.content_type, "text/plain");
    EXPECT_EQ(testo(cornice.body), "missing `documentId`") << "plain text, not a JSON string";

    // The second argument replaces the default status of 400; the text stays as it was given.
    const HttpReply sconosciuto =
        reply_for_answer(runtime::FrameFailure{"Command nessuno not found"}, 404);
    EXPECT_EQ(sconosciuto.status, 404U);
    EXPECT_EQ(testo(sconosciuto.body), "Command nessuno not found");
}

}  // namespace
}  // namespace velocarta::gtk
