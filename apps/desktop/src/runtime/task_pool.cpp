#include "runtime/task_pool.hpp"

#include <utility>

#include "runtime/trace.hpp"

namespace velocarta::runtime {

TaskPool::TaskPool(PoolSize size) : size_(std::move(size)) {}

TaskPool::~TaskPool() {
    Workers da_unire;
    {
        const std::lock_guard blocco(mutex_);
        stopping_ = true;
        da_unire.splice(da_unire.end(), workers_);
        da_unire.splice(da_unire.end(), retired_);
    }
    ready_.notify_all();
    // Each jthread joins as the list goes: workers leave once the queue is empty.
}

void TaskPool::post(Task task) {
    Workers finiti;
    {
        const std::lock_guard blocco(mutex_);
        finiti.splice(finiti.end(), retired_);
        queue_.push_back(std::move(task));
        if (queue_.size() > idle_ && workers_.size() < size_.most) start_worker();
    }
    ready_.notify_one();
    // `finiti` joins the retired workers here, outside the lock; they have already ended.
}

std::size_t TaskPool::workers() const {
    const std::lock_guard blocco(mutex_);
    return workers_.size();
}

void TaskPool::start_worker() {
    workers_.emplace_back();
    const auto self = std::prev(workers_.end());
    // The worker touches `self` only under mutex_, which the caller holds until the jthread
    // is stored.
    *self = std::jthread([this, self] { work(self); });
}

void TaskPool::work(Workers::iterator self) {
    set_thread_name(size_.thread_name);
    std::unique_lock blocco(mutex_);
    for (;;) {
        ++idle_;
        const auto c_e_lavoro = [this] { return stopping_ || !queue_.empty(); };
        bool pronto = true;
        if (workers_.size() > size_.keep) {
            pronto = ready_.wait_for(blocco, size_.idle, c_e_lavoro);
        } else {
            ready_.wait(blocco, c_e_lavoro);
        }
        --idle_;
        if (!queue_.empty()) {
            Task task = std::move(queue_.front());
            queue_.pop_front();
            blocco.unlock();
            task();
            task = nullptr;  // what the task captured goes before the lock is taken again
            blocco.lock();
            continue;
        }
        if (stopping_) return;
        if (!pronto && workers_.size() > size_.keep) {
            // Idle too long above the kept number: hand this thread over to be joined.
            retired_.splice(retired_.end(), workers_, self);
            return;
        }
    }
}

}  // namespace velocarta::runtime
