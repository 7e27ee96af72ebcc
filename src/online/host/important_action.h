// Turns callback-style platform operations into routines: one that waits for a result and releases the lock
// first, and one that repeats an operation after asking the player.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/routine/routine.h"

namespace zv {

class OnlineUi;

// `processor` starts the operation and hands it the result callback; the routine ends in the frame after the
// result arrived, having run `unlock` and then `onResult` with the values.
template <class... T>
Routine TakeImportantAction(std::type_identity_t<std::function<void(std::function<void(T...)>)>> processor,
                            std::type_identity_t<std::function<void(T...)>> onResult, std::function<void()> unlock) {
    auto done = std::make_shared<bool>(false);
    processor([done, onResult, unlock](T... values) {
        if (unlock) unlock();
        if (onResult) onResult(values...);
        *done = true;
    });
    co_await NextFrame{};
    while (!*done) co_await NextFrame{};
}

// Runs `todo` until `successJudge` holds, asking the player before each repeat; asks at most `retryTime` times.
Routine RetryableImportantAction(OnlineUi* ui, int retryTime, std::string retryDialogTitle,
                                 std::string retryDialogContent, std::function<Routine()> todo,
                                 std::function<bool()> successJudge, std::function<void(bool)> onResult,
                                 std::string yesTextOverride = {}, std::string noTextOverride = {});

}  // namespace zv
