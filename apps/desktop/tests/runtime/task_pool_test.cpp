#include "runtime/task_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "runtime/trace.hpp"

namespace velocarta::runtime {
namespace {

using namespace std::chrono_literals;

// Whether `condizione` came true within a generous deadline, looking every millisecond.
template <typename Condizione>
bool fino_a(Condizione condizione) {
    const auto scadenza = std::chrono::steady_clock::now() + 30s;
    while (!condizione()) {
        if (std::chrono::steady_clock::now() >= scadenza) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(TaskPoolTest, AGrowablePoolRunsBlockedTasksSideBySide) {
    TaskPool pool(PoolSize{0, 8, 10s, "prova"});
    EXPECT_EQ(pool.workers(), 0U);  // nothing started before the first task
    std::atomic<int> partiti = 0;
    std::promise<void> via;
    std::shared_future<void> segnale = via.get_future().share();
    std::atomic<int> finiti = 0;
    std::string nome;
    for (int i = 0; i < 3; ++i) {
        pool.post([&, i, segnale] {
            if (i == 0) nome = thread_name();
            ++partiti;
            // A deadline, so a test that fails before letting them go does not hang.
            segnale.wait_for(30s);
            ++finiti;
        });
    }
    // None of the three ends before all have started: they only get there side by side.
    EXPECT_TRUE(fino_a([&] { return partiti.load() == 3; }));
    EXPECT_EQ(pool.workers(), 3U);
    via.set_value();
    EXPECT_TRUE(fino_a([&] { return finiti.load() == 3; }));
    EXPECT_EQ(nome, "prova");
}

TEST(TaskPoolTest, AFixedPoolQueuesBeyondItsWorkersAndFinishesTheQueueWhenItGoes) {
    std::atomic<int> finiti = 0;
    {
        TaskPool pool(PoolSize{1, 1, 0ms, "fisso"});
        for (int i = 0; i < 5; ++i) {
            pool.post([&] {
                std::this_thread::sleep_for(2ms);
                ++finiti;
            });
        }
        EXPECT_EQ(pool.workers(), 1U);
    }
    EXPECT_EQ(finiti.load(), 5);
}

TEST(TaskPoolTest, WorkersAboveTheKeptNumberLeaveWhenIdle) {
    TaskPool pool(PoolSize{0, 4, 20ms, "breve"});
    std::promise<void> fatto;
    pool.post([&] { fatto.set_value(); });
    ASSERT_EQ(fatto.get_future().wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(fino_a([&] { return pool.workers() == 0; }));
    // A new task starts a new worker.
    std::promise<void> ancora;
    pool.post([&] { ancora.set_value(); });
    EXPECT_EQ(ancora.get_future().wait_for(30s), std::future_status::ready);
}

}  // namespace
}  // namespace velocarta::runtime
