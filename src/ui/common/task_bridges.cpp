#include "ui/common/task_bridges.h"

namespace zv::ui {

Routine Synchronize(std::function<void(std::function<void()>)> work) {
    auto done = std::make_shared<bool>(false);
    work([done] { *done = true; });
    Until finished{[done] { return *done; }};  // named: g++ 12 destroys a temporary awaiter with captures twice
    co_await finished;
}

}  // namespace zv::ui
