// Bridges between worker tasks and routines: a routine waits for a task without blocking the frame and hands its
// outcome over as a plain record; Synchronize turns work that reports completion through a callback into a
// routine. The outcome is tested in the routine's first step already, so a finished task is handed over at once.
#pragma once

#include "engine/routine/routine.h"
#include "engine/routine/workers.h"

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace zv::ui {

// A task's outcome: `exception` tells success (empty) from failure. For a task without a result `value` is true
// on success.
template <class T>
struct TaskResult {
    T value{};
    std::exception_ptr exception;
};

template <class T>
using ResultOf = std::conditional_t<std::is_void_v<T>, bool, T>;

// Calls `callback` with the result, or with the default value and the error; an error thrown by a success callback
// is handed to a second call, and one thrown by that call leaves the routine.
template <class T>
Routine BridgeTask(WorkerTask<T> task, std::function<void(TaskResult<ResultOf<T>>)> callback) {
    while (!task.Done()) co_await NextFrame{};
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            task.await_resume();
            callback(TaskResult<bool>{true, nullptr});
        } else {
            callback(TaskResult<T>{task.await_resume(), nullptr});
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) callback(TaskResult<ResultOf<T>>{ResultOf<T>{}, failure});
}

// Waits for the task and drops whatever it ended with.
template <class T>
Routine BridgeTaskQuietly(WorkerTask<T> task) {
    while (!task.Done()) co_await NextFrame{};
    try {
        task.await_resume();
    } catch (...) {
        // Failures of fire-and-forget writes are the caller's to ignore.
    }
}

// Runs `work` with a completion action; ends once it has been called (later calls do nothing).
Routine Synchronize(std::function<void(std::function<void()>)> work);

}  // namespace zv::ui
