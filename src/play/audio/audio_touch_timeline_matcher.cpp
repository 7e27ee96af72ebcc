/*
 * Process, on the audio thread, averages the offset between DSP clock and stopwatch, and
 * ExactDspTime adds the stopwatch back to get a smooth clock. MusicStartPoint queues each song
 * start for Process, which anchors the touch timeline at the next buffer.
 */
#include "play/audio/audio_touch_timeline_matcher.h"

#include "base/clock.h"
#include "base/log.h"

#include <algorithm>

namespace zv {

// The timelines keep callbacks into this object and realClock, so both clocks must outlive it.
AudioTouchTimelineMatcher::AudioTouchTimelineMatcher(const Clock& stopwatch, const Clock& realClock)
    : stopwatch_(&stopwatch),
      realClock_(&realClock),
      stopwatchStart_(stopwatch.Seconds()),
      audioTime([this] { return ExactDspTime(); }, stopwatch),
      touchTime([&realClock] { return realClock.Seconds(); }, stopwatch) {}

double AudioTouchTimelineMatcher::Stopwatch() const { return stopwatch_->Seconds() - stopwatchStart_; }

double AudioTouchTimelineMatcher::ExactDspTime() const {
    return runningAvgDeltaTime_.load(std::memory_order_acquire) + Stopwatch();
}

void AudioTouchTimelineMatcher::MusicStartPoint(double dspTimeScheduled, double musicTime) {
    audioTime.SetStartRel(musicTime, dspTimeScheduled);
    const double now = realClock_->Seconds();
    touchTime.SetStartRel(now, now);
    if (!tasks_.TryPush({dspTimeScheduled, musicTime})) log::Warning("song start queue full; touch time not anchored");
}

void AudioTouchTimelineMatcher::Update(int outputSampleRate) {
    sampleRate_.store(outputSampleRate, std::memory_order_release);
    touchTime.PollUpdate();
    if (cleared_.exchange(false)) log::Info("CLEAR TIMELINE ESTIMATION.");
}

// 48000 Hz with 512 frames gives 96000 / 513 = 187 callbacks; the + 1 keeps 0 frames from dividing
// by zero.
int AudioTouchTimelineMatcher::WindowLength(int sampleRate, int frames) {
    return std::max(10, (2 * sampleRate) / (frames + 1));
}

void AudioTouchTimelineMatcher::Process(const audio::FilterBuffer& buffer) {
    const std::size_t n = std::min<std::size_t>(
        static_cast<std::size_t>(WindowLength(sampleRate_.load(std::memory_order_acquire), buffer.FrameCount())), kMaxWindow);
    const double sw = Stopwatch();
    if (std::abs(lastTracked_ - sw) > kGapSeconds) {
        windowSize_ = 0;
        cleared_.store(true);
    }
    // Buffers rendered in a burst (a device catching up after a stall, or a manual clock) share one moment:
    // only the newest of them says where the DSP clock stands now, so it replaces the ones before it.
    const double bufferSeconds = static_cast<double>(buffer.FrameCount()) / std::max(1, buffer.sampleRate);
    const bool burst = windowSize_ > 0 && sw - lastTracked_ < bufferSeconds * kBurstShare;
    lastTracked_ = sw;
    const double dsp = buffer.DspSeconds();
    // Dropping the newest entry makes the next write land on its slot.
    if (burst) --windowSize_;
    window_[(windowHead_ + windowSize_) % kMaxWindow] = dsp - sw;
    ++windowSize_;
    while (windowSize_ > n) {
        windowHead_ = (windowHead_ + 1) % kMaxWindow;
        --windowSize_;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < windowSize_; ++i) sum += window_[(windowHead_ + i) % kMaxWindow];
    // At least one entry was just stored, so the divisor is not 0.
    runningAvgDeltaTime_.store(sum / static_cast<double>(windowSize_), std::memory_order_release);
    while (const auto task = tasks_.TryPop()) {
        // Song time at this buffer: a start at 0 scheduled for DSP time 10.0 gives 0.5 when dsp is
        // 10.5, and -0.5 when it is 9.5.
        touchTime.SetStartRel(task->second + (dsp - task->first), touchTime.Timeline());
    }
    audioTime.PollUpdate();
}

}  // namespace zv
