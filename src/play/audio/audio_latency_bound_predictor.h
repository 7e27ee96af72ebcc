// An estimate of the bound of the output latency, added to the player's audio offset: the mixer's buffers plus,
// when the song is compared with a low-latency path for hit sounds, nothing more; else the device's own stages.
#pragma once
#include <string>
#include <utility>

namespace zv {

struct DspBufferConfig {
    int bufferFrames = 512;
    int bufferCount = 2;
    int outputSampleRate = 48000;
};

class AudioLatencyBoundPredictor {
public:
    // vsNA: hit sounds are on, so the bound is how far the song lags behind them.
    [[nodiscard]] static double Predict(bool vsNA, bool debug, const DspBufferConfig& config);
    [[nodiscard]] static std::pair<std::string, double> DebugString(bool vsNA, const DspBufferConfig& config);
    [[nodiscard]] static std::string Ms(double seconds);
};

}  // namespace zv
