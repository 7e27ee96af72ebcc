/*
 * Feeds known signals to three transforms and checks them against expected amplitudes and against
 * each other. All are used through IDft: Transform takes kWidth samples, and Spectrum then gives
 * the bins for them.
 */
#include "ui/common/spectrum.h"

#include "engine/routine/workers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace zv::ui {
namespace {

constexpr int kWidth = 256;

std::vector<float> Sine(float amplitude, int bin, float offset = 0.0f) {
    std::vector<float> x(kWidth);
    for (int i = 0; i < kWidth; ++i) {
        // A whole number of periods fits the width, so the sine shows in its own bin and not in
        // the neighbours.
        x[size_t(i)] = offset + amplitude * float(std::sin(2.0 * std::numbers::pi * bin * i / kWidth));
    }
    return x;
}

TEST(Spectrum, AllThreeFindAConstantAndASine) {
    // Declared before the transforms so that it is destroyed after them, as BurstDft is given its
    // address.
    WorkerPool pool(2);
    std::vector<std::unique_ptr<IDft>> transforms;
    transforms.push_back(std::make_unique<NaiveDft>(kWidth));
    transforms.push_back(std::make_unique<BurstDft>(kWidth, &pool));
    transforms.push_back(std::make_unique<BurstFft>(kWidth));
    for (auto& dft : transforms) {
        dft->Transform(Sine(0.0f, 0, 0.75f));
        // Bin 0 is scaled like the others, so a constant shows at twice its value: 2 * 0.75 = 1.5.
        EXPECT_NEAR(dft->Spectrum()[0], 1.5f, 1e-4f);
        EXPECT_NEAR(dft->Spectrum()[5], 0.0f, 1e-4f);
        dft->Transform(Sine(0.6f, 13));
        EXPECT_NEAR(dft->Spectrum()[13], 0.6f, 1e-3f);
        EXPECT_NEAR(dft->Spectrum()[12], 0.0f, 1e-3f);
    }
    EXPECT_NEAR(transforms[2]->Spectrum()[kWidth - 13], 0.6f, 1e-3f) << "the fast transform mirrors its bins";
    // And they agree bin by bin on a mixed signal.
    std::vector<float> mixed(kWidth);
    for (int i = 0; i < kWidth; ++i) mixed[size_t(i)] = std::sin(0.3f * float(i)) + 0.25f * std::cos(1.7f * float(i));
    for (auto& dft : transforms) dft->Transform(mixed);
    // Only the lower half is compared; the mirrored bin, 256 - 13 = 243, is checked above for the
    // fast transform alone.
    for (int k = 0; k < kWidth / 2; ++k) {
        EXPECT_NEAR(transforms[0]->Spectrum()[size_t(k)], transforms[2]->Spectrum()[size_t(k)], 2e-3f) << k;
        EXPECT_NEAR(transforms[1]->Spectrum()[size_t(k)], transforms[2]->Spectrum()[size_t(k)], 2e-3f) << k;
    }
}

TEST(Spectrum, FastTransformTablesForTheAnalyserWidth) {
    BurstFft fft(4096);
    EXPECT_EQ(fft.LogN(), 12);
    EXPECT_EQ(fft.PermutationCount(), 2048u);
    EXPECT_EQ(fft.TwiddleCount(), 11264u);
}

}  // namespace
}  // namespace zv::ui
