/*
 * Runs queued jobs on a fixed set of threads that share one locked queue. Post adds a job and
 * wakes a worker; Work takes jobs in order until the pool is stopping and the queue is empty, so
 * destruction first completes what was posted.
 */
#include "engine/routine/workers.h"

#include <algorithm>

namespace zv {

WorkerPool::WorkerPool(unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency() - 1);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock, so other workers can take jobs and this one may call Post.
        job();
    }
}

void WorkerPool::ParallelFor(size_t count, const std::function<void(size_t)>& body) {
    if (count == 0) return;
    struct Shared {
        std::atomic<size_t> next{0};
        std::atomic<size_t> finished{0};
        std::mutex lock;
        std::condition_variable done;
        std::exception_ptr error;
    };
    auto shared = std::make_shared<Shared>();
    // `body` is held by reference, yet a helper may start after ParallelFor has returned. It then
    // draws an index of at least `count` and never touches `body`, while its copy of `shared`
    // keeps the counters alive.
    auto run = [shared, count, &body] {
        for (size_t i; (i = shared->next.fetch_add(1)) < count;) {
            try {
                body(i);
            } catch (...) {
                std::lock_guard guard(shared->lock);
                if (!shared->error) shared->error = std::current_exception();
            }
            if (shared->finished.fetch_add(1) + 1 == count) {
                // Taking the lock keeps the notification from falling between the waiter's check
                // and its sleep.
                std::lock_guard guard(shared->lock);
                shared->done.notify_all();
            }
        }
    };
    // The caller takes a share too: 3 items on 7 threads post 2 helpers.
    const size_t helpers = std::min<size_t>(threads_.size(), count - 1);
    for (size_t i = 0; i < helpers; ++i) Post(run);
    run();
    std::unique_lock guard(shared->lock);
    shared->done.wait(guard, [&] { return shared->finished.load() == count; });
    if (shared->error) std::rethrow_exception(shared->error);
}

}  // namespace zv
