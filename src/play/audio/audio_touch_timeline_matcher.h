// The song's clock from the audio thread's buffer callbacks: the DSP clock, averaged against a stopwatch over
// about two seconds of callbacks, carried on smoothly between them; and a second timeline that maps the input
// clock, in which touches are stamped, onto song time.
#pragma once
#include "engine/audio/audio_filter.h"
#include "engine/audio/spsc_ring.h"
#include "play/audio/timeline_matching.h"

#include <array>
#include <atomic>
#include <utility>

namespace zv {

class Clock;

class AudioTouchTimelineMatcher final : public audio::AudioFilter {
    // First, since the timelines read them while they are made.
    const Clock* stopwatch_;
    const Clock* realClock_;
    double stopwatchStart_;

public:
    // `stopwatch`: high-resolution seconds; `realClock`: the input clock.
    AudioTouchTimelineMatcher(const Clock& stopwatch, const Clock& realClock);

    // The smoothed DSP time, seconds.
    [[nodiscard]] double ExactDspTime() const;

    // Main thread: the song will read `musicTime` when the DSP clock reaches `dspTimeScheduled`.
    void MusicStartPoint(double dspTimeScheduled, double musicTime);
    // Main thread, once a frame.
    void Update(int outputSampleRate);
    // Audio thread, once a buffer; the samples are left alone.
    void Process(const audio::FilterBuffer& buffer) override;

    // The window length in callbacks for a buffer of `frames` frames.
    [[nodiscard]] static int WindowLength(int sampleRate, int frames);

    TimelineMatching audioTime;
    TimelineMatching touchTime;

    static constexpr std::size_t kMaxWindow = 8192;
    static constexpr double kGapSeconds = 0.4;  // a longer wait between callbacks starts the average over
    // Callbacks closer together than this share of a buffer's length come in a burst.
    static constexpr double kBurstShare = 0.25;

private:
    [[nodiscard]] double Stopwatch() const;

    audio::SpscRing<std::pair<double, double>, 16> tasks_;
    std::array<double, kMaxWindow> window_{};
    std::size_t windowHead_ = 0;  // index of the oldest entry
    std::size_t windowSize_ = 0;
    double lastTracked_ = 0.0;
    std::atomic<double> runningAvgDeltaTime_{0.0};
    std::atomic<int> sampleRate_{44100};
    std::atomic<bool> cleared_{false};  // the audio thread may not log; the main thread reports it
};

}  // namespace zv
