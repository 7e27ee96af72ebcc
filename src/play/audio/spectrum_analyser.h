// A small logarithmic spectrum of the music being played, for the background's displays: an audio filter that
// collects the first channel and, every 2048 samples, runs a four-tap polyphase filter bank down to 4096 points,
// one transform and a band average of log magnitudes. Each band is written and read atomically without a lock,
// so a display may see a mix of two analyses but never a torn value.
#pragma once

#include "engine/audio/audio_filter.h"

#include <atomic>
#include <memory>
#include <vector>

namespace zv {

namespace audio {
class Fft;
}

class PFBAnalyzer final : public audio::AudioFilter {
public:
    static constexpr int kWidth = 4096;
    static constexpr int kTaps = 4;
    static constexpr int kBankSize = kWidth * kTaps;
    static constexpr int kHop = 2048;

    // Bands between two frequencies in Hz, spaced evenly on a log scale. Everything is made here.
    explicit PFBAnalyzer(int nBins = 50, float binStart = 40.0f, float binEnd = 17000.0f);
    ~PFBAnalyzer() override;

    void Process(const audio::FilterBuffer& buffer) override;  // audio thread; leaves the samples as they are

    // Any thread.
    [[nodiscard]] int BandCount() const { return nBins_; }
    [[nodiscard]] float Band(int k) const;

    [[nodiscard]] static float Window(int i);  // the filter bank's sinc window

private:
    void Analyse();

    int nBins_;
    float binStart_;
    float binEnd_;
    std::unique_ptr<std::atomic<float>[]> displayedSpectrum_;
    std::unique_ptr<audio::Fft> fft_;
    std::vector<float> accumulator_;
    std::vector<float> windowing_;
    std::vector<float> bank_;
    std::vector<float> magnitudes_;
    int bankPointer_ = 0;
};

}  // namespace zv
