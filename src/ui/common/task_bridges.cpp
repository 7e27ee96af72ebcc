/*
 * Waits on a flag the callback sets; shared ownership keeps it valid for a late callback.
 */
#include "ui/common/task_bridges.h"

namespace zv::ui {

Routine Synchronize(std::function<void(std::function<void()>)> work) {
    auto done = std::make_shared<bool>(false);
    work([done] { *done = true; });
    auto finished = [done] { return *done; };  // named: see Until
    co_await Until(finished);
}

}  // namespace zv::ui
