/*
 * Computes the magnitudes of a block of real samples with an in-place radix-2 transform. The
 * constructor prepares the index order and the factors for one fixed width, and Magnitudes copies
 * the samples into scratch_, transforms them there and scales the result. Weighting by
 * WindowWeight is left to the caller. Because scratch_ is shared between calls, one Fft must not
 * run Magnitudes on two threads at once.
 */
#include "engine/audio/fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zv::audio {

float WindowWeight(FftWindow window, int index, int width) {
    // A width of 1 would divide by zero below.
    if (width <= 1) return 1.0f;
    const double x = 2.0 * std::numbers::pi * index / (width - 1);
    switch (window) {
        case FftWindow::Rectangular: return 1.0f;
        case FftWindow::Hann: return static_cast<float>(0.5 - 0.5 * std::cos(x));
        case FftWindow::Hamming: return static_cast<float>(0.54 - 0.46 * std::cos(x));
        case FftWindow::Blackman: return static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
        case FftWindow::BlackmanHarris:
            return static_cast<float>(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                                      0.01168 * std::cos(3 * x));
    }
    return 1.0f;
}

Fft::Fft(int width) : width_(width) {
    // A power of two shares no bit with the number below it: 8 & 7 is 0, but 12 & 11 is 8.
    if (width < 2 || (width & (width - 1)) != 0) throw std::invalid_argument("an FFT's width is a power of two");
    int bits = 0;
    while ((1 << bits) < width) ++bits;
    reversed_.resize(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i) {
        int r = 0;
        // Mirrors the index's bits: at width 8, 1 (001) becomes 4 (100).
        for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
        reversed_[static_cast<std::size_t>(i)] = r;
    }
    twiddles_.resize(static_cast<std::size_t>(width / 2));
    // Half the circle is enough: the other half is its negative, which the subtraction in
    // Transform covers.
    for (int k = 0; k < width / 2; ++k) {
        const double angle = -2.0 * std::numbers::pi * k / width;
        twiddles_[static_cast<std::size_t>(k)] = {static_cast<float>(std::cos(angle)),
                                                  static_cast<float>(std::sin(angle))};
    }
    scratch_.resize(static_cast<std::size_t>(width));
}

void Fft::Transform(std::span<std::complex<float>> values) const {
    for (int i = 0; i < width_; ++i) {
        const int r = reversed_[static_cast<std::size_t>(i)];
        // Swaps each pair once; a second swap would undo it.
        if (i < r) std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(r)]);
    }
    for (int size = 2; size <= width_; size *= 2) {
        const int half = size / 2;
        // The factors are spaced for the full width, so smaller blocks skip through them: at width
        // 8 and size 4, k = 1 takes entry 2, a turn of -90 degrees.
        const int step = width_ / size;
        for (int start = 0; start < width_; start += size) {
            for (int k = 0; k < half; ++k) {
                const std::complex<float> w = twiddles_[static_cast<std::size_t>(k * step)];
                std::complex<float>& a = values[static_cast<std::size_t>(start + k)];
                std::complex<float>& b = values[static_cast<std::size_t>(start + k + half)];
                const std::complex<float> t = w * b;
                b = a - t;
                a = a + t;
            }
        }
    }
}

void Fft::Magnitudes(std::span<const float> real, std::span<float> magnitudes) {
    for (int i = 0; i < width_; ++i) scratch_[static_cast<std::size_t>(i)] = {real[static_cast<std::size_t>(i)], 0.0f};
    Transform(scratch_);
    // An unweighted sine of amplitude 1 exactly on a bin sums to width / 2, so it comes out as 1;
    // a constant 1 gives 2 at bin 0.
    const float scale = 2.0f / static_cast<float>(width_);
    const std::size_t count = std::min(magnitudes.size(), static_cast<std::size_t>(width_));
    for (std::size_t k = 0; k < count; ++k) magnitudes[k] = std::abs(scratch_[k]) * scale;
}

}  // namespace zv::audio
