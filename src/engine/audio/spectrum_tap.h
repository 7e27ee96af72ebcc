// A filter that keeps the latest sound of a source (or of the whole output, as an output filter) so that the game
// thread can ask for its spectrum at any moment. The audio thread only copies samples; the transform runs on the
// caller's thread.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_filter.h"
#include "engine/audio/fft.h"

namespace zv::audio {

class SpectrumTap final : public AudioFilter {
public:
    static constexpr int kHistoryFrames = 8192;
    static constexpr int kMaxBins = kHistoryFrames / 2;

    void Process(const FilterBuffer& buffer) override;

    // Fills `bins` (a power of two from 64 to kMaxBins) with the spectrum of the last 2 × bins.size() samples of
    // `channel`: bin k covers k × 48000 / (2 × bins) Hz, as |bin| × 2 / width of the windowed samples. Game thread.
    // False, leaving `bins` alone, for a size or channel out of range.
    bool Spectrum(std::span<float> bins, int channel, FftWindow window);

private:
    std::array<std::array<std::atomic<float>, kHistoryFrames>, kChannels> history_{};
    std::atomic<uint64_t> written_{0};  // frames ever written

    std::unique_ptr<Fft> fft_;  // game thread only
    std::vector<float> samples_;
};

}  // namespace zv::audio
