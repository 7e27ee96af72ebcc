// A timeline carried on from a time source that is sampled now and then: between samples a stopwatch extends
// the last value, and an anchor maps the source onto a target timeline. Every member holds the lock for its whole
// work, so a reader on another thread never sees an anchor or a sample half changed.
#pragma once
#include <functional>
#include <mutex>

namespace zv {

class Clock;

class TimelineMatching {
public:
    // `stopwatch` gives high-resolution seconds; it is read from whichever thread calls.
    TimelineMatching(std::function<double()> provider, const Clock& stopwatch);

    [[nodiscard]] double Timeline() const;
    void PollUpdate();
    void SetStartRel(double newTimeline, double oldTimeline);
    void SetStart(double newTimeline);
    [[nodiscard]] double MapOldToNew(double oldTimeline) const;

private:
    [[nodiscard]] double Elapsed() const;  // lock held

    std::function<double()> timeProvider_;
    const Clock* stopwatch_;
    double time_;
    double stopwatchStart_;
    double start_ = 0.0;
    double startTs_;
    mutable std::mutex lock_;
};

}  // namespace zv
