// A worker thread for the logs' slow work, whose completions wait in a queue until the main thread collects them once
// a frame. It stands in until the engine's own task system takes over.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "core/logs/log_ports.h"

namespace zv::logs {

class BackgroundRunner final : public AsyncRunner {
public:
    BackgroundRunner();
    // Finishes the queued work; completions not collected by then are dropped with their owners.
    ~BackgroundRunner() override;
    BackgroundRunner(const BackgroundRunner&) = delete;
    BackgroundRunner& operator=(const BackgroundRunner&) = delete;

    void Run(std::function<void()> work, std::function<void()> done) override;
    // Main thread, once a frame: runs the completions of finished work, in the order the work was queued.
    void RunCompleted();
    // Main thread: waits until every queued work has finished, then runs the completions (at exit, before the
    // owners of the completions go).
    void Drain();

private:
    void Loop();

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> queued_;
    std::deque<std::function<void()>> completed_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace zv::logs
