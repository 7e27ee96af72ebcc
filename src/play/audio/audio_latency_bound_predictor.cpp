/*
 * Adds the mixer's buffered time to fixed stage lengths. DebugString works out both the bound and
 * its breakdown; Predict calls it either way, returns the bound and logs the breakdown on request.
 */
#include "play/audio/audio_latency_bound_predictor.h"

#include "base/log.h"

#include <cmath>

#include <fmt/format.h>

namespace zv {

namespace {
constexpr double kInputStage = 0.05416666666666667;   // seconds
constexpr double kBufferStage = 0.004470588235294118;  // seconds
constexpr double kDspRate = 48000.0;
}  // namespace

std::string AudioLatencyBoundPredictor::Ms(double seconds) {
    // Rounds to the nearest millisecond, halves upward: 0.0213 gives "21ms".
    return fmt::format("{}ms", static_cast<long long>(std::floor(seconds * 1000.0 + 0.5)));
}

std::pair<std::string, double> AudioLatencyBoundPredictor::DebugString(bool vsNA, const DspBufferConfig& c) {
    const double u = static_cast<double>(c.bufferFrames) * c.bufferCount / kDspRate;
    // No native low-latency path on this platform: its stages are 0.
    const double d = 0.0, f = 0.0, h = 0.0;
    std::string text = fmt::format("Buffer: {}*{}@{}\n", c.bufferFrames, c.bufferCount, c.outputSampleRate);
    // The default 512*2 gives u = 1024 / 48000 = 21.3 ms. With vsNA that is the bound; otherwise
    // 21.3 + 54.2 + 4.5 = 80.0 ms.
    const double t = vsNA ? u + f : u + kInputStage + kBufferStage + d + f + h;
    text += "T: " + Ms(t) + " I: " + Ms(kInputStage) + " U: " + Ms(u) + " B: " + Ms(kBufferStage) + " D: " + Ms(d) +
            " F: " + Ms(f) + " H: " + Ms(h);
    return {text, t};
}

double AudioLatencyBoundPredictor::Predict(bool vsNA, bool debug, const DspBufferConfig& config) {
    auto [text, bound] = DebugString(vsNA, config);
    if (debug) log::Info("{}", text);
    return bound;
}

}  // namespace zv
