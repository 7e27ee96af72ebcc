/*
 * Records the samples that pass through a filter chain and turns the latest ones into a spectrum
 * on request. Process writes each channel into a ring and then publishes the running count in
 * written_; Spectrum reads backwards from that count, applies the window and runs the FFT.
 */
#include "engine/audio/spectrum_tap.h"

namespace zv::audio {

void SpectrumTap::Process(const FilterBuffer& buffer) {
    const int frames = buffer.FrameCount();
    uint64_t at = written_.load(std::memory_order_relaxed);
    for (int f = 0; f < frames; ++f, ++at) {
        for (int c = 0; c < kChannels; ++c) {
            const float v =
                c < buffer.channels ? buffer.samples[static_cast<std::size_t>(f * buffer.channels + c)] : 0.0f;
            history_[c][at % kHistoryFrames].store(v, std::memory_order_relaxed);
        }
    }
    // Release makes the samples stored above visible to a reader that acquires this count.
    written_.store(at, std::memory_order_release);
}

bool SpectrumTap::Spectrum(std::span<float> bins, int channel, FftWindow window) {
    const int count = static_cast<int>(bins.size());
    if (count < 64 || count > kMaxBins || (count & (count - 1)) != 0 || channel < 0 || channel >= kChannels) {
        return false;
    }
    // Real input gives a mirrored upper half, so count bins need twice as many samples.
    const int width = count * 2;
    if (!fft_ || fft_->Width() != width) {
        fft_ = std::make_unique<Fft>(width);
        samples_.resize(static_cast<std::size_t>(width));
    }
    const uint64_t end = written_.load(std::memory_order_acquire);
    for (int i = 0; i < width; ++i) {
        // Comparing before subtracting avoids unsigned wraparound: with end 100 and width 128, the
        // first 28 samples are silence and i = 28 reads frame 0.
        const uint64_t at = end + static_cast<uint64_t>(i);
        const uint64_t start = static_cast<uint64_t>(width);
        // Before that many samples have arrived the history reads as silence.
        const float v =
            at < start ? 0.0f : history_[channel][(at - start) % kHistoryFrames].load(std::memory_order_relaxed);
        samples_[static_cast<std::size_t>(i)] = v * WindowWeight(window, i, width);
    }
    fft_->Magnitudes(samples_, bins);
    return true;
}

}  // namespace zv::audio
