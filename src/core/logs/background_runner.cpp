/*
 * Runs queued work one item at a time on a worker thread, in the order given, and holds each
 * completion until a caller runs it through RunCompleted or Drain. The destructor finishes the
 * queued work but does not run the completions left over.
 */
#include "core/logs/background_runner.h"

#include <exception>

#include "base/log.h"

namespace zv::logs {

BackgroundRunner::BackgroundRunner() : worker_([this] { Loop(); }) {}

BackgroundRunner::~BackgroundRunner() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void BackgroundRunner::Run(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard guard(lock_);
        queued_.emplace_back(std::move(work), std::move(done));
    }
    wake_.notify_one();
}

void BackgroundRunner::RunCompleted() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard guard(lock_);
        // Swapping the list out lets completions run without the lock, so one may call Run.
        ready.swap(completed_);
    }
    for (auto& done : ready) {
        try {
            if (done) done();
        } catch (const std::exception& e) {
            log::Write(log::Level::Error, e.what(), "BackgroundRunner completion");
        }
    }
}

void BackgroundRunner::Drain() {
    {
        std::unique_lock guard(lock_);
        // The queue is already empty while the last item runs, so busy_ is needed to wait for its
        // end.
        idle_.wait(guard, [this] { return queued_.empty() && !busy_; });
    }
    RunCompleted();
}

void BackgroundRunner::Loop() {
    std::unique_lock guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stopping_ || !queued_.empty(); });
        if (queued_.empty()) return;  // stopping, and nothing left to do
        auto [work, done] = std::move(queued_.front());
        queued_.pop_front();
        busy_ = true;
        guard.unlock();
        try {
            if (work) work();
        } catch (const std::exception& e) {
            log::Write(log::Level::Error, e.what(), "BackgroundRunner work");
        }
        guard.lock();
        busy_ = false;
        // Reached after a caught exception too, so failed work still gets its completion.
        completed_.push_back(std::move(done));
        if (queued_.empty()) idle_.notify_all();
    }
}

}  // namespace zv::logs
