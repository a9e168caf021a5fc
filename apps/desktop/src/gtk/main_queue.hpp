#pragma once
// Call-backs for the main thread, queued from any thread and run on the GLib main context in
// the order they were queued (one idle source drains the queue, so no two call-backs can swap
// places). Once closed, the queue refuses new call-backs and drops those not yet run.
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <glib.h>

namespace velocarta::gtk {

class MainQueue {
  public:
    // Created on the thread that runs the default main context.
    MainQueue();
    ~MainQueue();
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;

    bool post(std::function<void()> call_back);
    // On the main thread, when the loop has ended.
    void close();
    bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

  private:
    static gboolean on_idle_drain(gpointer queue);
    void drain();

    const std::thread::id main_thread_;
    std::mutex mutex_;  // guards what follows
    std::deque<std::function<void()>> queue_;
    GSource* source_ = nullptr;  // the idle source that will drain the queue, when one is due
    bool closed_ = false;
};

}  // namespace velocarta::gtk
