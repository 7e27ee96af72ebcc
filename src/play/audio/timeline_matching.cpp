/*
 * Timeline adds the stopwatch time since the last sample to that sample, then shifts the sum by
 * start_ - startTs_. With sample 10.0, 0.2 s elapsed and 10.0 anchored to 0, it gives 0.2.
 */
#include "play/audio/timeline_matching.h"

#include "base/clock.h"

namespace zv {

TimelineMatching::TimelineMatching(std::function<double()> provider, const Clock& stopwatch)
    : timeProvider_(std::move(provider)), stopwatch_(&stopwatch) {
    time_ = timeProvider_();
    stopwatchStart_ = stopwatch_->Seconds();
    startTs_ = time_;
}

double TimelineMatching::Elapsed() const { return stopwatch_->Seconds() - stopwatchStart_; }

double TimelineMatching::Timeline() const {
    std::lock_guard guard(lock_);
    return time_ + Elapsed() - startTs_ + start_;
}

void TimelineMatching::PollUpdate() {
    const double t = timeProvider_();
    std::lock_guard guard(lock_);
    // An unchanged value must not restart the stopwatch, or Timeline would fall back to the last
    // sample at each poll.
    if (t != time_) {
        time_ = t;
        stopwatchStart_ = stopwatch_->Seconds();
    }
}

void TimelineMatching::SetStartRel(double newTimeline, double oldTimeline) {
    std::lock_guard guard(lock_);
    start_ = newTimeline;
    startTs_ = oldTimeline;
}

void TimelineMatching::SetStart(double newTimeline) {
    std::lock_guard guard(lock_);
    start_ = newTimeline;
    // Anchoring at the extended time makes Timeline give newTimeline at this very moment.
    startTs_ = time_ + Elapsed();
}

double TimelineMatching::MapOldToNew(double oldTimeline) const {
    std::lock_guard guard(lock_);
    return oldTimeline - startTs_ + start_;
}

}  // namespace zv
