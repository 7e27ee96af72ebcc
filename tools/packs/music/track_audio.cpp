/*
 * Renders a score to PCM, brings it to the target loudness and encodes it as the full track and a
 * short faded preview. The encoded track is decoded again and measured, and a loudness, peak or
 * timing outside its limit throws before any section is measured or the preview is cut. Section
 * loudness and the preview are taken from the PCM, not from the decoded audio. Samples are
 * interleaved stereo, so frame positions are doubled wherever the sample vector is indexed.
 */
#include "packs/music/track_audio.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "packs/music/loudness.h"
#include "packs/music/opus_codec.h"
#include "packs/music/render.h"
#include "packs/music/score.h"

namespace zv::packs::music {
namespace {

constexpr double kPreviewFadeIn = 0.4;
constexpr double kPreviewFadeOut = 2.5;
constexpr int kAlignmentSearch = 960;     // frames either way
constexpr double kAlignmentWindow = 4.0;  // seconds compared

// The section the preview is cut from: the one the score names, else the one with the most notes per bar.
std::size_t PreviewSection(const Score& score) {
    for (std::size_t i = 0; i < score.form.size(); ++i) {
        if (score.form[i].name == score.previewSection) return i;
    }
    std::vector<double> density(score.form.size(), 0.0);
    for (const Note& note : score.notes) density[static_cast<std::size_t>(note.section)] += 1.0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < score.form.size(); ++i) {
        density[i] /= score.form[i].bars;
        // Both sides are already per bar, since best never runs ahead of i. 40 notes in 4 bars
        // (10) beat 64 in 8 (8), and a tie keeps the earlier section.
        if (density[i] > density[best]) best = i;
    }
    return best;
}

// Offset in frames at which `decoded` best matches `reference`, searched around the loudest stretch of the render.
int Alignment(const Pcm& reference, const Pcm& decoded) {
    const std::size_t window = static_cast<std::size_t>(kAlignmentWindow * kSampleRate);
    const std::size_t frames = std::min(reference.Frames(), decoded.Frames());
    // Too short to hold the window with search room on both sides, so no offset is measured and 0
    // is reported.
    if (frames < window + 2 * kAlignmentSearch) return 0;
    std::size_t start = kAlignmentSearch;
    double bestEnergy = -1;
    // Moves by half a window and leaves kAlignmentSearch frames free at either end, so that no lag
    // tried below reads outside the samples. Energy is estimated from one channel at every 16th
    // frame, enough to rank the stretches.
    for (std::size_t at = kAlignmentSearch; at + window + kAlignmentSearch < frames; at += window / 2) {
        double energy = 0;
        for (std::size_t i = at; i < at + window; i += 16)
            energy += reference.samples[i * 2] * reference.samples[i * 2];
        if (energy > bestEnergy) {
            bestEnergy = energy;
            start = at;
        }
    }
    int bestLag = 0;
    double bestScore = -1e300;
    for (int lag = -kAlignmentSearch; lag <= kAlignmentSearch; ++lag) {
        double score = 0;
        for (std::size_t i = start; i < start + window; i += 2) {
            const std::size_t j = static_cast<std::size_t>(static_cast<long long>(i) + lag);
            // Cross-correlation of one channel: the sum peaks where the waveforms line up. A
            // positive lag means the decoded audio runs late.
            score += static_cast<double>(reference.samples[i * 2]) * decoded.samples[j * 2];
        }
        if (score > bestScore) {
            bestScore = score;
            bestLag = lag;
        }
    }
    return bestLag;
}

}  // namespace

TrackAudio MakeTrackAudio(const Score& score, const std::filesystem::path& soundFont) {
    Pcm pcm = RenderScore(score, {.soundFont = soundFont});
    TrackAudio audio;
    audio.loudness = Normalise(pcm, kTargetLufs, kCeiling);
    audio.seconds = static_cast<double>(pcm.Frames()) / kSampleRate;
    audio.music = EncodeOggOpus(pcm, kMusicBitsPerSecond);

    // Measured on the decoded result because lossy coding alters the waveform and can push peaks
    // above those of the PCM that went in.
    const Pcm decoded = DecodeAudio(audio.music);
    audio.peak = SamplePeak(decoded);
    audio.alignmentFrames = Alignment(pcm, decoded);
    if (std::abs(audio.loudness - kTargetLufs) > kLoudnessTolerance) {
        throw std::runtime_error(
            fmt::format("the music reaches only {:.1f} LUFS of {:.1f}", audio.loudness, kTargetLufs));
    }
    if (audio.peak >= 1.0f) throw std::runtime_error(fmt::format("the encoded music clips (peak {:.3f})", audio.peak));
    if (std::abs(audio.alignmentFrames) > kMaxAlignmentFrames) {
        throw std::runtime_error(fmt::format("the decoded music is {} frames off the render", audio.alignmentFrames));
    }

    for (std::size_t i = 0; i < score.form.size(); ++i) {
        const auto from = static_cast<std::size_t>(PulseSample(score, score.form[i].firstPulse));
        // A section ends where the next one starts; the last runs to the end of the PCM and so
        // includes whatever rings on after the final note.
        const auto to = i + 1 < score.form.size()
                            ? static_cast<std::size_t>(PulseSample(score, score.form[i + 1].firstPulse))
                            : pcm.Frames();
        Pcm part;
        part.samples.assign(pcm.samples.begin() + static_cast<std::ptrdiff_t>(from * 2),
                            pcm.samples.begin() + static_cast<std::ptrdiff_t>(to * 2));
        audio.sectionLoudness.emplace_back(score.form[i].name, IntegratedLoudness(part));
    }

    // Needs a form with at least one section, as PreviewSection returns index 0 for an empty one.
    const SectionPlay& section = score.form[PreviewSection(score)];
    const auto first = static_cast<std::size_t>(PulseSample(score, section.firstPulse));
    // Limited by the end of the track, not of the section, so a preview may run on into the
    // sections that follow and is shorter when it starts near the end.
    const std::size_t length = std::min(pcm.Frames() - first, static_cast<std::size_t>(kPreviewSeconds * kSampleRate));
    Pcm preview;
    preview.samples.assign(pcm.samples.begin() + static_cast<std::ptrdiff_t>(first * 2),
                           pcm.samples.begin() + static_cast<std::ptrdiff_t>((first + length) * 2));
    // Works on the copied samples, so the fades leave the full track's PCM as it was.
    Fade(preview, kPreviewFadeIn, kPreviewFadeOut);
    audio.previewStart = static_cast<double>(first) / kSampleRate;
    audio.preview = EncodeOggOpus(preview, kPreviewBitsPerSecond);
    return audio;
}

}  // namespace zv::packs::music
