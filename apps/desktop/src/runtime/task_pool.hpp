#pragma once
// A pool of worker threads for command tasks. It starts no thread before its first task and
// adds one whenever a task arrives and no worker is free, up to its most; workers above the
// number it keeps leave after a spell without work. So the same class serves as a fixed pool
// (keep = most) and as a growable one (keep 0, a high most).
//
// Tasks are never cancelled: the destructor lets queued and running tasks finish, then joins.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace velocarta::runtime {

struct PoolSize {
    std::size_t keep = 0;                    // workers that stay when idle
    std::size_t most = 1;                    // workers at any one time
    std::chrono::milliseconds idle{10'000};  // how long a worker above `keep` waits for work
    std::string thread_name;
};

class TaskPool {
  public:
    using Task = std::move_only_function<void()>;

    explicit TaskPool(PoolSize size);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Queues the task and returns at once. A task must not throw (the command frame catches
    // everything at its boundary).
    void post(Task task);

    // Workers alive now.
    std::size_t workers() const;

  private:
    using Workers = std::list<std::jthread>;
    void start_worker();  // mutex_ held
    void work(Workers::iterator self);

    const PoolSize size_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Task> queue_;
    Workers workers_;
    Workers retired_;  // ended workers waiting to be joined
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace velocarta::runtime
