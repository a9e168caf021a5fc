/*
 * Hands jobs to a queue with a set number of workers and checks what comes back and when. aggiungi
 * puts a job in, prendi takes the oldest result not yet taken, and carico, posto_libero and
 * aspetta let a caller hold new jobs back by number or weight. Where a test must look at the queue
 * while jobs run, it blocks them on a latch. Such a job has to be let go before its result can be
 * taken or the queue destroyed.
 */
#include "sistema/lavori_in_ordine.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velocarta::sistema {
namespace {

TEST(LavoriInOrdine, ResultsComeInTheOrderTheJobsWereGivenWhicheverFinishesFirst) {
    for (const std::size_t lavoratori : {1, 4}) {
        LavoriInOrdine<int> lavori(lavoratori);
        // Earlier jobs sleep longer, so with several workers they finish last.
        for (int i = 0; i < 8; ++i) {
            lavori.aggiungi([i] {
                std::this_thread::sleep_for(std::chrono::milliseconds(8 - i));
                return i * i;
            });
        }
        // in_attesa counts results not yet taken, finished or not: with one worker all eight jobs
        // have already run here, and it is still 8.
        EXPECT_EQ(lavori.in_attesa(), 8U);
        std::vector<int> presi;
        while (lavori.in_attesa() > 0) presi.push_back(lavori.prendi());
        EXPECT_EQ(presi, (std::vector<int>{0, 1, 4, 9, 16, 25, 36, 49})) << lavoratori;
    }
}

TEST(LavoriInOrdine, OneWorkerRunsEachJobOnTheCallersThreadAsItIsGiven) {
    LavoriInOrdine<std::thread::id> lavori(1);
    // A plain bool is enough, because with one worker the job runs inside aggiungi on this same
    // thread.
    bool eseguito = false;
    lavori.aggiungi([&] {
        eseguito = true;
        return std::this_thread::get_id();
    });
    EXPECT_TRUE(eseguito);
    EXPECT_TRUE(lavori.primo_pronto());
    EXPECT_EQ(lavori.prendi(), std::this_thread::get_id());
}

TEST(LavoriInOrdine, AJobsExceptionIsThrownWhereItsResultIsTaken) {
    for (const std::size_t lavoratori : {1, 3}) {
        LavoriInOrdine<int> lavori(lavoratori);
        lavori.aggiungi([] { return 1; });
        lavori.aggiungi([]() -> int { throw std::runtime_error("guasto"); });
        lavori.aggiungi([] { return 3; });
        EXPECT_EQ(lavori.prendi(), 1);
        // Taking the failed result uses up its place, so the next prendi gives 3 instead of
        // throwing again.
        EXPECT_THROW(lavori.prendi(), std::runtime_error);
        EXPECT_EQ(lavori.prendi(), 3) << "the jobs after it are not lost";
    }
}

TEST(LavoriInOrdine, AJobsWeightCountsUntilItHasFinished) {
    LavoriInOrdine<int> lavori(3);
    std::latch via(1);
    lavori.aggiungi(
        [&] {
            via.wait();
            return 1;
        },
        100);
    lavori.aggiungi([] { return 2; }, 30);
    // The second finishes at once; the first holds its weight until let go.
    const auto solo_il_primo = [&] {
        const Carico carico = lavori.carico();
        return carico.lavori == 1 && carico.peso == 100;
    };
    // The second job ends on another thread, so its end is polled for. The limit of about ten
    // seconds turns a weight that never drops into a failed check.
    for (int i = 0; i < 10000 && !solo_il_primo(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(solo_il_primo());
    // A job of 50 that must keep the weight within 120 is not admitted while the first runs; the
    // wait ends when the first finishes.
    const LavoriInOrdine<int>::Ammissione entro_120 = [](const Carico& carico) {
        // While the first job runs the sum is 100 + 50 = 150, over 120; with nothing running it is
        // 50 and fits.
        return carico.peso + 50 <= 120;
    };
    EXPECT_FALSE(lavori.posto_libero(entro_120));
    EXPECT_TRUE(lavori.posto_libero());
    std::jthread lascia([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        via.count_down();
    });
    lavori.aspetta(true, entro_120);
    // Either a free place or a ready first result is accepted as the reason the wait ended.
    EXPECT_TRUE(lavori.posto_libero(entro_120) || lavori.primo_pronto());
    EXPECT_EQ(lavori.prendi(), 1);
    EXPECT_EQ(lavori.prendi(), 2);
    EXPECT_EQ(lavori.carico().peso, 0U);
    EXPECT_TRUE(lavori.posto_libero(entro_120));
}

TEST(LavoriInOrdine, GoingAwayDropsJobsNotStartedAndWaitsForTheRunningOnes) {
    std::atomic<int> iniziati{0};
    std::atomic<int> finiti{0};
    std::latch dentro(2);
    std::latch via(1);
    // The optional lets reset end the queue's life at a chosen moment, while the counters and
    // latches that the jobs capture by reference live on.
    std::optional<LavoriInOrdine<int>> lavori(std::in_place, 2);
    for (int i = 0; i < 6; ++i) {
        lavori->aggiungi([&] {
            ++iniziati;
            dentro.count_down();
            via.wait();
            ++finiti;
            return 0;
        });
    }
    dentro.wait();  // both workers hold a job
    EXPECT_EQ(lavori->non_finiti(), 6U);
    {
        // The running jobs are let go once the object has begun to go.
        std::jthread lascia([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            via.count_down();
        });
        // The destructor runs here while both workers are still blocked on via, so it can return
        // only after lascia has let them go.
        lavori.reset();
    }
    EXPECT_EQ(finiti.load(), iniziati.load()) << "no job is left running";
    EXPECT_LT(iniziati.load(), 6) << "the jobs not started are dropped";
}

}  // namespace
}  // namespace velocarta::sistema
