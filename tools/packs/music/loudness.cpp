#include "packs/music/loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "packs/music/render.h"

namespace zv::packs::music {
namespace {

constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
constexpr int kBlockFrames = kSampleRate * 4 / 10;   // 400 ms
constexpr int kHopFrames = kBlockFrames / 4;         // 75 % overlap
constexpr int kLookAheadFrames = kSampleRate / 200;  // 5 ms
constexpr double kReleaseSeconds = 0.12;

// A biquad in direct form I, on doubles so the long sums stay exact enough.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of K-weighting at 48 kHz: a high shelf for the head, then a high pass.
Biquad ShelfStage() {
    return {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
}
Biquad HighPassStage() {
    return {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
}

double LoudnessOfPower(double power) {
    return -0.691 + 10.0 * std::log10(std::max(power, 1e-12));
}

}  // namespace

double IntegratedLoudness(const Pcm& pcm) {
    const std::size_t frames = pcm.Frames();
    std::vector<double> squares(frames);
    Biquad shelf[2] = {ShelfStage(), ShelfStage()};
    Biquad highPass[2] = {HighPassStage(), HighPassStage()};
    for (std::size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < 2; ++c) {
            const double weighted = highPass[c].Step(shelf[c].Step(pcm.samples[i * 2 + c]));
            sum += weighted * weighted;
        }
        squares[i] = sum;
    }
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + squares[i];
    std::vector<double> blocks;
    for (std::size_t start = 0; start + kBlockFrames <= frames; start += kHopFrames) {
        blocks.push_back((prefix[start + kBlockFrames] - prefix[start]) / kBlockFrames);
    }
    const auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double power : blocks) {
            if (LoudnessOfPower(power) > gate) {
                sum += power;
                ++count;
            }
        }
        return count == 0 ? 0.0 : sum / count;
    };
    const double absoluteMean = gatedMean(kAbsoluteGate);
    if (absoluteMean == 0.0) return kAbsoluteGate;
    return LoudnessOfPower(gatedMean(LoudnessOfPower(absoluteMean) + kRelativeGate));
}

float SamplePeak(const Pcm& pcm) {
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

namespace {

// Gain per frame that keeps the frame under `ceiling`: the needed gain, held over the look-ahead window before
// each peak, released slowly, then averaged over the window so that no step in gain is audible. Every frame's gain
// stays at or under what that frame needs, because each average only covers windows that held the frame's need.
void Limit(Pcm& pcm, float ceiling) {
    const std::size_t frames = pcm.Frames();
    std::vector<float> need(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float peak = std::max(std::abs(pcm.samples[i * 2]), std::abs(pcm.samples[i * 2 + 1]));
        need[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    std::vector<float> held(frames);
    std::deque<std::size_t> window;  // indices of a rising run of minimum candidates
    for (std::size_t i = frames; i-- > 0;) {
        while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
        window.push_back(i);
        while (window.front() >= i + kLookAheadFrames) window.pop_front();
        held[i] = need[window.front()];
    }
    const float release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * kSampleRate)));
    float gain = 1.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        gain = std::min(held[i], gain + (1.0f - gain) * release);
        held[i] = gain;
    }
    double sum = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        sum += held[i];
        if (i >= kLookAheadFrames) sum -= held[i - kLookAheadFrames];
        const std::size_t count = std::min<std::size_t>(i + 1, kLookAheadFrames);
        // Frames before the first full window average the ones they have, which all hold the same window's need.
        const float smooth = std::min(static_cast<float>(sum / static_cast<double>(count)), need[i]);
        pcm.samples[i * 2] *= smooth;
        pcm.samples[i * 2 + 1] *= smooth;
    }
}

void Scale(Pcm& pcm, double decibels) {
    const float gain = static_cast<float>(std::pow(10.0, decibels / 20.0));
    for (float& s : pcm.samples) s *= gain;
}

}  // namespace

double Normalise(Pcm& pcm, double targetLufs, float ceiling) {
    constexpr int kPasses = 6;  // limiting lowers the loudness a little; a few passes close the gap
    double loudness = IntegratedLoudness(pcm);
    if (loudness <= kAbsoluteGate) return loudness;
    for (int pass = 0; pass < kPasses; ++pass) {
        Scale(pcm, targetLufs - loudness);
        Limit(pcm, ceiling);
        loudness = IntegratedLoudness(pcm);
        if (std::abs(loudness - targetLufs) < 0.1) break;
    }
    return loudness;
}

void Fade(Pcm& pcm, double inSeconds, double outSeconds) {
    const std::size_t frames = pcm.Frames();
    const std::size_t in = std::min<std::size_t>(frames, static_cast<std::size_t>(inSeconds * kSampleRate));
    const std::size_t out = std::min<std::size_t>(frames, static_cast<std::size_t>(outSeconds * kSampleRate));
    for (std::size_t i = 0; i < in; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(in);
        pcm.samples[i * 2] *= g * g;
        pcm.samples[i * 2 + 1] *= g * g;
    }
    for (std::size_t i = 0; i < out; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(out);
        const std::size_t at = frames - 1 - i;
        pcm.samples[at * 2] *= g * g;
        pcm.samples[at * 2 + 1] *= g * g;
    }
}

}  // namespace zv::packs::music
