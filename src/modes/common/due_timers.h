// One-shot callbacks that run on the game thread once their time has come, earliest first; the socket clients'
// retries, confirmations and time-outs wait on them.
#pragma once

#include <functional>
#include <vector>

namespace zv::modes {

class DueTimers {
public:
    void Add(double due, std::function<void()> run);
    // Runs, in order of their times, every callback due at `now`; one added meanwhile waits for the next call.
    void RunDue(double now);

private:
    struct Timer {
        double due;
        std::function<void()> run;
    };
    std::vector<Timer> timers_;
};

}  // namespace zv::modes
