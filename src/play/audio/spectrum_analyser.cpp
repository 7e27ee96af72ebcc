/*
 * Turns the sound passing through it into band levels from 0 to 1. Process collects samples in a
 * ring and calls Analyse when a hop is complete; Analyse folds the windowed ring into one FFT
 * frame, averages it over log-spaced bands and stores the levels that Band reads.
 */
#include "play/audio/spectrum_analyser.h"

#include "engine/audio/fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv {
namespace {
constexpr double kBinHz = 48000.0 / PFBAnalyzer::kWidth;  // fixed, whatever the device's rate
constexpr float kFloor = 1e-12f;
constexpr float kScale = 1.0f / 3.7f;
constexpr float kLift = 1.08f;
constexpr float kDefaultStart = 40.0f;
constexpr float kDefaultEnd = 17000.0f;
}  // namespace

float PFBAnalyzer::Window(int i) {
    // x runs from -2 pi at the first sample to 2 pi at the last; sin(x)/x has no value at 0, so
    // its limit 1 is returned there.
    const double x = std::numbers::pi * (4.0 * i / (kBankSize - 1) - 2.0);
    return x == 0.0 ? 1.0f : static_cast<float>(std::sin(x) / x);
}

PFBAnalyzer::PFBAnalyzer(int nBins, float binStart, float binEnd)
    : nBins_(std::max(nBins, 0)),
      // A log scale needs 0 < start < end; anything else falls back to the usual range.
      binStart_(binStart > 0.0f && binEnd > binStart ? binStart : kDefaultStart),
      binEnd_(binStart > 0.0f && binEnd > binStart ? binEnd : kDefaultEnd),
      displayedSpectrum_(std::make_unique<std::atomic<float>[]>(static_cast<size_t>(nBins_))),
      fft_(std::make_unique<audio::Fft>(kWidth)),
      accumulator_(kWidth, 0.0f),
      windowing_(kBankSize),
      bank_(kBankSize, 0.0f),
      magnitudes_(kWidth, 0.0f) {
    for (int i = 0; i < kBankSize; ++i) windowing_[static_cast<size_t>(i)] = Window(i);
    for (int k = 0; k < nBins_; ++k) displayedSpectrum_[static_cast<size_t>(k)].store(0.0f);
}

PFBAnalyzer::~PFBAnalyzer() = default;

float PFBAnalyzer::Band(int k) const {
    if (k < 0 || k >= nBins_) return 0.0f;
    return displayedSpectrum_[static_cast<size_t>(k)].load(std::memory_order_relaxed);
}

void PFBAnalyzer::Process(const audio::FilterBuffer& buffer) {
    if (buffer.channels < 1) return;
    const int frames = buffer.FrameCount();
    if (frames < 1) return;
    bool passedHop = false;
    for (int f = 0; f < frames; ++f) {
        // Only the first channel of each frame is taken.
        bank_[static_cast<size_t>(bankPointer_)] = buffer.samples[static_cast<size_t>(f * buffer.channels)];
        ++bankPointer_;
        if (bankPointer_ % kHop == 0) passedHop = true;
        if (bankPointer_ == kBankSize) bankPointer_ = 0;
    }
    // A buffer that spans several hops is analysed once, over the newest samples.
    if (passedHop) Analyse();
}

void PFBAnalyzer::Analyse() {
    // The write position is also the oldest sample, so reading from it goes through the ring in
    // time order.
    const int p = bankPointer_;
    for (int j = 0; j < kWidth; ++j) {
        float sum = 0.0f;
        for (int m = 0; m < kTaps; ++m) {
            const int at = (p + j + kWidth * m) % kBankSize;
            sum += bank_[static_cast<size_t>(at)] * windowing_[static_cast<size_t>(j + kWidth * m)];
        }
        accumulator_[static_cast<size_t>(j)] = sum;
    }
    fft_->Magnitudes(accumulator_, magnitudes_);

    const double a = std::log(static_cast<double>(binStart_));
    const double b = std::log(static_cast<double>(binEnd_));
    const int last = kWidth - 1;
    int j = 0;
    for (int k = 0; k < nBins_; ++k) {
        // Equal steps in the logarithm: two bands from 40 to 17000 Hz meet near 825 Hz, not
        // halfway.
        const double lo = std::exp(a + (b - a) * std::clamp(static_cast<double>(k) / nBins_, 0.0, 1.0));
        const double hi = std::exp(a + (b - a) * std::clamp(static_cast<double>(k + 1) / nBins_, 0.0, 1.0));
        while (j < last && j * kBinHz < lo) ++j;
        float sum = 0.0f;
        int count = 0;
        // Each band takes at least one bin, even when it is narrower than a bin, so count is never
        // 0 in the division below.
        do {
            sum += std::log10(magnitudes_[static_cast<size_t>(j)] + kFloor);
            ++count;
            ++j;
        } while (j < last && j * kBinHz < hi);
        // The loop can step one past the last bin, and the next band would then read outside
        // magnitudes_.
        j = std::min(j, last);
        // An average log of -2, a magnitude of 0.01, gives about 0.54; 0.0001 comes out just below
        // 0 and 1 gives 1.08, and both are clamped.
        const float value = std::clamp(sum / static_cast<float>(count) * kScale + kLift, 0.0f, 1.0f);
        displayedSpectrum_[static_cast<size_t>(k)].store(value, std::memory_order_relaxed);
    }
}

}  // namespace zv
