/*
 * Due timers are moved out of timers_ before the first one runs, so a callback may call Add
 * without disturbing a loop over the list.
 */
#include "modes/common/due_timers.h"

#include <algorithm>
#include <utility>

namespace zv::modes {

void DueTimers::Add(double due, std::function<void()> run) {
    timers_.push_back(Timer{due, std::move(run)});
}

void DueTimers::RunDue(double now) {
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // Stable, so callbacks with equal times run in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (auto& timer : due) timer.run();
}

}  // namespace zv::modes
