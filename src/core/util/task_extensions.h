// Routines that wait for tasks running elsewhere: polled once a frame on the game thread, which also runs the
// result callback. A failed task's exception is raised from the routine's step.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>

#include "engine/routine/routine.h"

namespace zv::TaskExtensions {

template <class Task>
bool TaskReady(const Task& task) {
    return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Waits for a task without a result; its exception (a failed task) is raised here.
inline Routine AsRoutine(std::shared_future<void> task) {
    if (!task.valid()) throw std::invalid_argument("task");
    while (!TaskReady(task)) co_await NextFrame{};
    task.get();
}

// Waits for a task with a result, then hands the result to `resultAction` when there is one.
template <class T>
Routine AsRoutine(std::shared_future<T> task, std::function<void(T)> resultAction = nullptr) {
    if (!task.valid()) throw std::invalid_argument("task");
    while (!TaskReady(task)) co_await NextFrame{};
    T result = task.get();
    if (resultAction) resultAction(std::move(result));
}

}  // namespace zv::TaskExtensions
