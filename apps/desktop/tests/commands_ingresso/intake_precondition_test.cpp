/*
 * Runs the intake check against a table of states, each row building its own application state,
 * batch and intake flags. Every blocker set in a row goes in before the call; the result, the stop
 * flag and the running flag are then compared with the row. The allowed row goes one step further
 * and hands the running flag to the release guard, which must clear it.
 */
#include "commands_ingresso/intake_precondition.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::commands_ingresso {
namespace {

TEST(IntakePrecondition, RefusesInOrderAndGivesBackOnlyAFlagItTook) {
    struct Caso {
        bool in_corso, blocco_occupato, analisi, password;
        std::optional<state::CodiceErrore> code;  // none: allowed
        bool flag_dopo;
        const char* perche;
    };
    // Each row drops the blocker the previous one reported and keeps the later ones, so the code
    // returned proves the order: with batch, analysis and password all set, the second row must
    // name the batch.
    const Caso casi[] = {
        {true, true, true, true, INGRESSO_IN_CORSO, true, "the running intake keeps its flag"},
        {false, true, true, true, INGRESSO_BLOCCO_OCCUPATO, false, "the busy batch comes next"},
        {false, false, true, true, INGRESSO_RILEVAZIONE_IN_CORSO, false, "then a running analysis"},
        {false, false, false, true, INGRESSO_ATTESA_PASSWORD, false, "then a waiting password"},
        {false, false, false, false, std::nullopt, true, "allowed: the caller holds the flag"},
    };
    fixture::CartellaTemporanea cartella;
    for (const auto& caso : casi) {
        auto stato = state::app_state_new();
        blocco::Blocco blocco;
        ingresso::StatoIngresso ingresso(std::string("nessuna cartella"));
        ingresso.in_corso = caso.in_corso;
        // Starts set so that both outcomes show: an allowed call clears it, a refused one must
        // leave it alone.
        ingresso.ferma = true;
        blocco.dati.in_corso = caso.blocco_occupato;
        const auto id =
            prova::registra_pdf(*stato, cartella, "atto.pdf", fixture::pdf_semplice({{}}));
        {
            // The lock ends with this block, so the check below runs without it held.
            state::SessionLock sessioni(*stato);
            if (caso.analisi) {
                sessioni.data().find(id)->detection_state = state::StatoRilevazione::in_corso;
            }
            if (caso.password)
                sessioni.data().pending_password = state::PendingPassword{"x.pdf", std::nullopt};
        }

        const auto esito = intake_precondition(ingresso, *stato, blocco);
        if (!caso.code) {
            EXPECT_TRUE(esito.has_value()) << caso.perche;
            EXPECT_FALSE(ingresso.ferma.load()) << "the stop flag is cleared";
        } else {
            // Stops here on an unexpected success, since there would be no error to read.
            ASSERT_FALSE(esito.has_value()) << caso.perche;
            EXPECT_EQ(esito.error(),
                      (state::ErroreComando{std::string(*caso.code), "ingresso", *caso.code, {}}))
                << caso.perche;
            EXPECT_TRUE(ingresso.ferma.load()) << caso.perche;
        }
        EXPECT_EQ(ingresso.in_corso.load(), caso.flag_dopo) << caso.perche;
        EXPECT_EQ(stato->pending_requests.load(), 0U);
        if (!caso.code) {
            const IntakeFlagRelease rilascio(ingresso);
        }
        // Always holds for refused rows, letting the first one end with its flag still set.
        EXPECT_FALSE(ingresso.in_corso.load() && !caso.code) << "released by the guard";
    }
}

}  // namespace
}  // namespace velocarta::commands_ingresso
