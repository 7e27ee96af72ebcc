// A radix-2 fast Fourier transform of a fixed power-of-two width, with its tables made once, so that a transform
// neither allocates nor computes a sine: it may run on the audio thread. One instance serves one thread.
#pragma once

#include <complex>
#include <span>
#include <vector>

namespace zv::audio {

enum class FftWindow { Rectangular, Hann, Hamming, Blackman, BlackmanHarris };

// The window's weight at sample `index` of `width`.
[[nodiscard]] float WindowWeight(FftWindow window, int index, int width);

class Fft {
public:
    explicit Fft(int width);  // a power of two from 2 on; throws std::invalid_argument otherwise

    [[nodiscard]] int Width() const { return width_; }

    // In place, forward.
    void Transform(std::span<std::complex<float>> values) const;

    // `real` holds Width() samples; `magnitudes[k]` becomes |bin k| × 2 / Width() for k < magnitudes.size(), which
    // is at most Width(). A full-scale sine centred on a bin reads 1 there.
    void Magnitudes(std::span<const float> real, std::span<float> magnitudes);

private:
    int width_;
    std::vector<int> reversed_;
    std::vector<std::complex<float>> twiddles_;
    std::vector<std::complex<float>> scratch_;
};

}  // namespace zv::audio
