// Worker threads: work handed off the game thread, awaited by routines, and a small parallel-for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/routine/routine.h"

namespace zv {

class WorkerPool {
public:
    explicit WorkerPool(unsigned threads = 0);  // 0: the machine's cores less one, at least one
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    void Post(std::function<void()> job);
    // Runs body(i) for every i in [0, count), on the workers and the calling thread; returns when all are done.
    // The first exception thrown by a body is rethrown here after the rest have finished.
    void ParallelFor(size_t count, const std::function<void(size_t)>& body);
    [[nodiscard]] unsigned Threads() const { return unsigned(threads_.size()); }

    // The process's shared pool.
    static WorkerPool& Shared();

private:
    void Work();
    std::vector<std::thread> threads_;
    std::deque<std::function<void()>> jobs_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// The result of work on a worker. Awaiting it in a routine resumes on the game thread once it is done.
template <class T>
class WorkerTask {
public:
    struct State {
        std::atomic<bool> done{false};
        std::optional<std::conditional_t<std::is_void_v<T>, int, T>> value;
        std::exception_ptr error;
    };

    WorkerTask() = default;
    explicit WorkerTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

    [[nodiscard]] bool Done() const { return state_ && state_->done.load(std::memory_order_acquire); }

    bool await_ready() const noexcept { return Done(); }
    void await_suspend(std::coroutine_handle<> handle) {
        (void)handle;
        routine_detail::SuspendUntil([state = state_] { return state->done.load(std::memory_order_acquire); });
    }
    decltype(auto) await_resume() {
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return std::move(*state_->value);
    }

private:
    std::shared_ptr<State> state_;
};

// Runs `work` on the pool; the task holds its result.
template <class F>
auto RunOnWorker(F work, WorkerPool& pool = WorkerPool::Shared()) {
    using T = std::invoke_result_t<F>;
    auto state = std::make_shared<typename WorkerTask<T>::State>();
    pool.Post([state, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                work();
            } else {
                state->value.emplace(work());
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done.store(true, std::memory_order_release);
    });
    return WorkerTask<T>(state);
}

}  // namespace zv
