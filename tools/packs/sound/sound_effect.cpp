// A sound-effect text: "length SECONDS", "gain PEAK", and one "layer WAVE key=value ..." line per layer.
#include "packs/sound/sound_effect.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace zv::packs {
namespace {

// At 48 kHz this is 240 samples, the stretch over which RenderSoundEffect brings the end of a
// sound to zero so that it does not stop with a click.
constexpr double kEndFadeSeconds = 0.005;
// About 19 samples at 48 kHz: enough to soften the onset, yet well inside the 48 frames of leading
// silence that are allowed.
constexpr double kDefaultAttack = 0.0004;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One wave with its own envelope and filters. Times are in seconds. An attack of 0 starts at full
// level, and a decay of 0 holds the level to the end. Since the finished mix is scaled to a fixed
// peak, `level` only matters in relation to the other layers.
struct Layer {
    Wave wave = Wave::Sine;
    double from = 440, to = 440;  // Hz, glided exponentially over `glide` seconds
    double glide = 0;             // 0: over the whole layer
    double attack = kDefaultAttack, decay = 0, delay = 0, level = 1;
    double lowpass = 0, highpass = 0;  // Hz; 0: off
};

// `length` is in seconds. `gain` is the peak of the finished sound, not a factor on the layers:
// adding a layer or doubling every level leaves the peak where it was.
struct Effect {
    double length = 0.2;
    double gain = 0.7;
    std::vector<Layer> layers;
};

[[noreturn]] void Fail(std::string_view file, int line, const std::string& message) {
    throw std::runtime_error(fmt::format("{}:{}: {}", file, line, message));
}

// The whole text must be one number, so "0.2s" and an empty value are refused. The finiteness test
// is needed because from_chars also reads "inf" and "nan".
double ParseNumber(std::string_view file, int line, std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        Fail(file, line, fmt::format("'{}' is not a number", text));
    }
    return value;
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
        std::size_t end = at;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
        if (end > at) words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Expects words[0] to be "layer", the wave second and the settings after it in any order. A key
// given twice keeps its last value.
Layer ParseLayer(std::string_view file, int line, const std::vector<std::string>& words) {
    static const std::map<std::string, Wave, std::less<>> waves = {{"sine", Wave::Sine},
                                                                   {"triangle", Wave::Triangle},
                                                                   {"square", Wave::Square},
                                                                   {"saw", Wave::Saw},
                                                                   {"noise", Wave::Noise}};
    if (words.size() < 2 || !waves.contains(words[1]))
        Fail(file, line, "write: layer sine|triangle|square|saw|noise key=value ...");
    Layer layer;
    layer.wave = waves.find(words[1])->second;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::size_t equals = words[i].find('=');
        if (equals == std::string::npos) Fail(file, line, fmt::format("'{}' should read key=value", words[i]));
        const std::string key = words[i].substr(0, equals);
        const std::string value = words[i].substr(equals + 1);
        if (key == "freq") {
            // "freq=880:220" glides from 880 to 220 Hz. Without a colon both ends are equal, which
            // makes the ratio in AddLayer 1 and the pitch constant.
            const std::size_t colon = value.find(':');
            layer.from = ParseNumber(file, line, value.substr(0, colon));
            layer.to = colon == std::string::npos ? layer.from : ParseNumber(file, line, value.substr(colon + 1));
            // AddLayer divides by `from` and raises to/from to a power, so both must be above
            // zero. The upper bound keeps the fundamental under 24000 Hz, half the sample rate.
            if (layer.from <= 0 || layer.to <= 0 || layer.from > 20000 || layer.to > 20000)
                Fail(file, line, "freq lies in 0..20000 Hz");
            // freq is dealt with before the common number parsing below, which would refuse the
            // colon.
            continue;
        }
        const double number = ParseNumber(file, line, value);
        if (number < 0) Fail(file, line, fmt::format("{} cannot be negative", key));
        if (key == "glide")
            layer.glide = number;
        else if (key == "attack")
            layer.attack = number;
        else if (key == "decay")
            layer.decay = number;
        else if (key == "delay")
            layer.delay = number;
        else if (key == "level")
            layer.level = number;
        else if (key == "lowpass")
            layer.lowpass = number;
        else if (key == "highpass")
            layer.highpass = number;
        else
            Fail(file, line, fmt::format("unknown layer setting '{}'", key));
    }
    return layer;
}

// Statements may come in any order, and length and gain keep their defaults when left out. Layers
// are only collected here; they are rendered once the final length is known.
Effect ParseEffect(std::string_view text, std::string_view file) {
    Effect effect;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++number;
        // The comment is cut before the line is split, so a line holding nothing else yields no
        // words and is skipped, though still counted.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string> words = Words(line);
        if (!words.empty()) {
            if (words[0] == "length" && words.size() == 2) {
                effect.length = ParseNumber(file, number, words[1]);
                if (effect.length <= 0.01 || effect.length > 10) Fail(file, number, "length lies in 0.01..10 s");
            } else if (words[0] == "gain" && words.size() == 2) {
                effect.gain = ParseNumber(file, number, words[1]);
                if (effect.gain <= 0 || effect.gain > 0.95) Fail(file, number, "gain lies above 0 and at most 0.95");
            } else if (words[0] == "layer") {
                effect.layers.push_back(ParseLayer(file, number, words));
            } else {
                Fail(file, number, fmt::format("unknown statement '{}'", words[0]));
            }
        }
        // Ends after a last line that has no newline. A text that ends in a newline gets one more
        // pass over an empty line, which is harmless.
        if (end == text.size()) break;
        start = end + 1;
    }
    if (effect.layers.empty()) Fail(file, number, "a sound needs at least one layer");
    return effect;
}

// One-pole filter coefficient for a cut-off at `hertz`.
double OnePole(double hertz) {
    // The share of the distance to its input that the filter covers in one sample. For 1000 Hz: 1
    // - exp(-0.1309) = about 0.123.
    return 1.0 - std::exp(-2.0 * std::numbers::pi * hertz / kEffectSampleRate);
}

// Adds the layer to what `out` already holds. Phase, filter states and noise start afresh for each
// layer, so the order of layers does not shape the sound. A delay at or beyond the end adds
// nothing.
void AddLayer(const Layer& layer, double length, std::vector<double>& out) {
    const std::size_t first = static_cast<std::size_t>(std::llround(layer.delay * kEffectSampleRate));
    // Without a glide time the glide fills what is left of the sound: length 0.2 and delay 0.05
    // give 0.15 s. The floor of 1 ms keeps the divisor below positive.
    const double glide = layer.glide > 0 ? layer.glide : std::max(1e-3, length - layer.delay);
    // A coefficient of 1 makes `low` equal its input, and 0 keeps `highState` at zero, so filters
    // that are off need no branch in the loop.
    const double lowCoefficient = layer.lowpass > 0 ? OnePole(layer.lowpass) : 1.0;
    const double highCoefficient = layer.highpass > 0 ? OnePole(layer.highpass) : 0.0;
    double phase = 0, low = 0, highState = 0;
    std::uint32_t noise = 0x2545f491u;  // fixed seed: the same text always gives the same sound
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kEffectSampleRate;
        // Equal times give equal musical intervals: from 880 to 220 Hz, halfway is 880 * 0.25^0.5
        // = 440 Hz. After the glide the end frequency holds.
        const double frequency = layer.from * std::pow(layer.to / layer.from, std::min(1.0, t / glide));
        // The phase is summed step by step rather than computed from t, so a changing frequency
        // never makes the wave jump.
        phase += frequency / kEffectSampleRate;
        phase -= std::floor(phase);
        double value = 0;
        switch (layer.wave) {
            case Wave::Sine: value = std::sin(2.0 * std::numbers::pi * phase); break;
            case Wave::Triangle: value = 1.0 - 4.0 * std::abs(phase - 0.5); break;
            case Wave::Square: value = phase < 0.5 ? 1.0 : -1.0; break;
            case Wave::Saw: value = 2.0 * phase - 1.0; break;
            case Wave::Noise:
                // Unsigned arithmetic wraps at 32 bits by definition. The upper 24 bits divided by
                // 2^23 span 0 to just under 2, so the value lies in -1 to just under 1.
                noise = noise * 1664525u + 1013904223u;
                value = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
                break;
        }
        low += (value - low) * lowCoefficient;
        value = low;
        // The high-pass follows the slow part of the signal and takes it away, leaving the fast
        // part.
        highState += (value - highState) * highCoefficient;
        value -= highState;
        const double attack = layer.attack > 0 ? std::min(1.0, t / layer.attack) : 1.0;
        // `decay` is a time constant: after that many seconds the layer is at about 37 % of its
        // level.
        const double decay = layer.decay > 0 ? std::exp(-t / layer.decay) : 1.0;
        out[i] += value * attack * decay * layer.level;
    }
}

}  // namespace

// The order matters: the fade comes before the peak is measured, so `gain` is the peak of what is
// returned, and the silence check runs on the finished samples.
std::vector<float> RenderSoundEffect(std::string_view text, std::string_view fileName) {
    const Effect effect = ParseEffect(text, fileName);
    std::vector<double> mix(static_cast<std::size_t>(std::llround(effect.length * kEffectSampleRate)), 0.0);
    for (const Layer& layer : effect.layers) AddLayer(layer, effect.length, mix);
    // The last sample is multiplied by 0, the one before it by 1/240, and so on back to 239/240.
    const std::size_t fade = std::min(mix.size(), static_cast<std::size_t>(kEndFadeSeconds * kEffectSampleRate));
    for (std::size_t i = 0; i < fade; ++i)
        mix[mix.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    // All levels at 0, or all delays beyond the end, lead here. The test also guards the division
    // by the peak below.
    if (peak <= 0) throw std::runtime_error(fmt::format("{}: the sound is silent", fileName));
    std::vector<float> samples(mix.size());
    // With a mix peak of 1.6 and a gain of 0.7, a sample of 0.8 becomes 0.35.
    for (std::size_t i = 0; i < mix.size(); ++i) samples[i] = static_cast<float>(mix[i] / peak * effect.gain);
    // A delay of 2 ms is 96 frames, so a delayed layer needs another one that sounds from the
    // start.
    if (LeadingSilence(samples) > kMaxLeadingSilenceFrames) {
        throw std::runtime_error(
            fmt::format("{}: the sound begins with {:.1f} ms of silence", fileName,
                        1000.0 * static_cast<double>(LeadingSilence(samples)) / kEffectSampleRate));
    }
    return samples;
}

std::size_t LeadingSilence(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Without the test for a positive peak, an all-zero buffer would meet 0 >= 0 and report
        // index 0.
        if (peak > 0 && std::abs(samples[i]) >= 0.01f * peak) return i;
    }
    return samples.size();
}

std::string EncodeWav(const std::vector<float>& samples, int sampleRate) {
    std::string out;
    // Bytes are taken out by shifting, lowest first, so the little-endian order WAV asks for does
    // not depend on the machine.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data.
    // 9600 samples give 19200 data bytes and a size of 19236.
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second; then come the bytes per sample frame and the bits per sample. All three
    // follow from mono 16-bit and must change together.
    put32(static_cast<std::uint32_t>(sampleRate) * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(dataBytes);
    for (float s : samples) {
        // Scaling by 32767 on both sides keeps -1 and 1 within 16 bits; 0.7 becomes 22937.
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return out;
}

}  // namespace zv::packs
