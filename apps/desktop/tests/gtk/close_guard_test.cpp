/*
 * Checks who may close the window: a registered page can hold a close request, and a watchdog
 * closes the window if the page stays silent. Requests are told apart by id, so a late or foreign
 * answer cannot settle the current one. The guard keeps no clock; the tests call watchdog_expired
 * themselves.
 */
#include "gtk/close_guard.hpp"

#include <gtest/gtest.h>

namespace velocarta::gtk {
namespace {

TEST(CloseGuard, WithoutARegisteredPageTheWindowClosesAtOnce) {
    CloseGuard guard;
    EXPECT_FALSE(guard.close_requested());
}

TEST(CloseGuard, AnAcknowledgedRequestStaysHeldUntilThePageCloses) {
    CloseGuard guard;
    guard.page_registered();
    const auto hold = guard.close_requested();
    ASSERT_TRUE(hold);
    EXPECT_TRUE(hold->start_watchdog);
    EXPECT_FALSE(guard.acknowledged(hold->id + 1)) << "an answer to another request";
    EXPECT_TRUE(guard.acknowledged(hold->id));
    EXPECT_FALSE(guard.watchdog_expired(hold->id)) << "the page answered in time";

    // The user asks again while the page's dialog is open: a new request, a new watchdog.
    const auto again = guard.close_requested();
    ASSERT_TRUE(again);
    EXPECT_NE(again->id, hold->id);
    EXPECT_TRUE(again->start_watchdog);
}

TEST(CloseGuard, APageThatNeverAnswersLetsTheWatchdogCloseTheWindow) {
    CloseGuard guard;
    guard.page_registered();
    const auto hold = guard.close_requested();
    ASSERT_TRUE(hold);
    // Asking twice before the page answers must not start a second watchdog, so the id stays and
    // start_watchdog turns false.
    const auto repeated = guard.close_requested();
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->id, hold->id) << "still the same request";
    EXPECT_FALSE(repeated->start_watchdog) << "its watchdog already runs";
    EXPECT_TRUE(guard.watchdog_expired(hold->id));
}

TEST(CloseGuard, APageThatIsGoneNoLongerHoldsTheWindow) {
    CloseGuard guard;
    guard.page_registered();
    EXPECT_FALSE(guard.page_gone()) << "no request was waiting";
    EXPECT_FALSE(guard.close_requested()) << "the new page has not registered";

    // Registration ended with the old page and has to be made again before a request is held.
    guard.page_registered();
    ASSERT_TRUE(guard.close_requested());
    EXPECT_TRUE(guard.page_gone()) << "the web process ended while a request waited";
}

}  // namespace
}  // namespace velocarta::gtk
