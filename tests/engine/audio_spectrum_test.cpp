/*
 * Checks the Fft class against known signals and a direct sum, then the SpectrumTap that reads
 * spectra out of a running mixer. The tap test follows the whole path: samples go into a clip, a
 * source plays it through the tap as a filter, Render pushes frames past the tap, and Spectrum
 * then fills the caller's bins. Rendering has to come first, because a tap that has heard nothing
 * reports zeros. The number of bins asked for is half the width of the transform.
 */
#include "engine/audio/fft.h"
#include "engine/audio/mixer.h"
#include "engine/audio/spectrum_tap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zv::audio {
namespace {

std::vector<float> SineAtBin(int width, double bin, float amplitude) {
    std::vector<float> samples(static_cast<std::size_t>(width));
    // A whole `bin` gives a whole number of cycles in `width` samples, so the tone falls on one
    // bin and doesn't leak into its neighbours.
    for (int i = 0; i < width; ++i) samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * bin * i / width));
    return samples;
}

TEST(Fft, ASineCentredOnABinReadsItsAmplitudeThereAndNothingElsewhere) {
    Fft fft(256);
    std::vector<float> magnitudes(128);
    fft.Magnitudes(SineAtBin(256, 10, 0.5f), magnitudes);
    // An unscaled transform would hold 0.5 * 256 / 2 = 64 in bin 10, so reading 0.5 also pins down
    // the scaling to amplitude.
    for (int k = 0; k < 128; ++k) EXPECT_NEAR(magnitudes[k], k == 10 ? 0.5f : 0.0f, 1e-4f) << k;
}

TEST(Fft, MatchesTheDirectSum) {
    const int width = 64;
    std::vector<std::complex<float>> values(width);
    for (int i = 0; i < width; ++i) values[i] = {std::cos(0.3f * i * i), std::sin(0.7f * i)};
    // Transform overwrites its argument, so the direct sum needs this copy of the input.
    const std::vector<std::complex<float>> input = values;
    Fft(width).Transform(values);
    for (int k = 0; k < width; ++k) {
        std::complex<double> sum = 0;
        // The minus sign and the missing division by `width` fix the convention: a forward,
        // unscaled transform.
        for (int i = 0; i < width; ++i) sum += std::complex<double>(input[i]) * std::polar(1.0, -2 * std::numbers::pi * k * i / width);
        EXPECT_NEAR(values[k].real(), sum.real(), 1e-3) << k;
        EXPECT_NEAR(values[k].imag(), sum.imag(), 1e-3) << k;
    }
}

TEST(Fft, RefusesAWidthThatIsNoPowerOfTwo) {
    EXPECT_THROW(Fft(100), std::invalid_argument);
    EXPECT_THROW(Fft(0), std::invalid_argument);
}

TEST(SpectrumTap, ShowsTheToneOfTheSourceItListensTo) {
    Mixer mixer;
    AudioSource source = mixer.CreateSource();
    std::vector<float> samples;
    const double hz = 32 * 48000.0 / 1024;  // bin 32 of 512 bins
    // The tone is 1500 Hz, so 4096 frames hold exactly 128 cycles and the loop would join without
    // a click.
    for (int f = 0; f < 4096; ++f) {
        samples.push_back(0.8f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * f / kSampleRate)));
        samples.push_back(0.0f);  // the right side is silent
    }
    source.SetClip(std::make_shared<const AudioClip>("tone", std::move(samples)));
    auto tap = std::make_shared<SpectrumTap>();
    source.AddFilter(tap);
    source.SetLoop(true);
    source.Play();
    // 512 bins need the last 1024 frames, so 2048 rendered frames fill the window with tone only.
    std::vector<float> out(2048 * kChannels);
    mixer.Render(out.data(), 2048);

    std::vector<float> left(512), right(512);
    ASSERT_TRUE(tap->Spectrum(left, 0, FftWindow::Blackman));
    ASSERT_TRUE(tap->Spectrum(right, 1, FftWindow::Blackman));
    EXPECT_EQ(std::max_element(left.begin(), left.end()) - left.begin(), 32);
    // The tap doesn't make up for the window's gain: 0.8 * 0.42 gives about 0.336, not 0.8.
    EXPECT_NEAR(left[32], 0.8f * 0.42f, 0.01f) << "the amplitude times the window's mean";
    EXPECT_LT(*std::max_element(right.begin(), right.end()), 1e-6f);
}

TEST(SpectrumTap, IsSilentBeforeAnySoundAndRefusesBadSizes) {
    SpectrumTap tap;
    // Starting from -1 tells written zeros from bins left alone, here and in the refused calls
    // below.
    std::vector<float> bins(256, -1.0f);
    ASSERT_TRUE(tap.Spectrum(bins, 0, FftWindow::Hann));
    EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);
    std::vector<float> odd(100, -1.0f), tooMany(8192, -1.0f);
    EXPECT_FALSE(tap.Spectrum(odd, 0, FftWindow::Hann));
    EXPECT_FALSE(tap.Spectrum(tooMany, 0, FftWindow::Hann));
    EXPECT_FALSE(tap.Spectrum(bins, 2, FftWindow::Hann));
    EXPECT_EQ(odd[0], -1.0f);
}

}  // namespace
}  // namespace zv::audio
