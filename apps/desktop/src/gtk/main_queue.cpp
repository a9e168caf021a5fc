#include "gtk/main_queue.hpp"

#include <utility>

namespace velocarta::gtk {

MainQueue::MainQueue() : main_thread_(std::this_thread::get_id()) {}

MainQueue::~MainQueue() {
    close();
}

bool MainQueue::post(std::function<void()> call_back) {
    const std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(call_back));
    if (source_ == nullptr) {
        source_ = g_idle_source_new();
        g_source_set_priority(source_, G_PRIORITY_DEFAULT);
        g_source_set_callback(source_, &MainQueue::on_idle_drain, this, nullptr);
        g_source_attach(source_, nullptr);
    }
    return true;
}

gboolean MainQueue::on_idle_drain(gpointer queue) {
    static_cast<MainQueue*>(queue)->drain();
    return G_SOURCE_REMOVE;
}

void MainQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        const std::lock_guard lock(mutex_);
        batch.swap(queue_);
        // The source ends with this call; what is queued from now on needs a new one, which
        // runs after this batch.
        g_source_unref(source_);
        source_ = nullptr;
    }
    for (auto& call_back : batch) call_back();
}

void MainQueue::close() {
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(queue_);
        if (source_ != nullptr) {
            g_source_destroy(source_);
            g_source_unref(source_);
            source_ = nullptr;
        }
    }
    // Outside the lock: destroying a call-back may answer a waiting dialog, which posts again.
    dropped.clear();
}

}  // namespace velocarta::gtk
