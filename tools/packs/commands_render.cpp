/*
 * Reads and parses one score, makes its music and preview, writes both and prints the measurements
 * on standard output. Failed reads and writes are thrown so that the single handler at the end
 * reports them and returns 1. Both files are written before the attacks are measured, so a failure
 * there leaves them on disk.
 */
#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "base/durable_file.h"
#include "packs/commands.h"
#include "packs/music/attacks.h"
#include "packs/music/render.h"
#include "packs/music/score.h"
#include "packs/music/track_audio.h"

namespace zv::packs {

int RunRenderCommand(const RenderCommandOptions& options) {
    try {
        const std::optional<std::string> text = ReadWholeFile(options.score);
        if (!text) throw std::runtime_error(fmt::format("cannot read {}", options.score.string()));
        const music::Score score = music::ParseScore(*text, options.score.string());
        const std::filesystem::path font = options.soundFont.empty() ? music::FindSoundFont() : options.soundFont;
        const music::TrackAudio audio = music::MakeTrackAudio(score, font);
        if (auto error = WriteFileDurably(options.out, audio.music)) throw std::runtime_error(*error);
        std::filesystem::path previewPath = options.out;
        // Only the last extension is replaced, which puts the preview beside the music: song.opus
        // gives song.preview.opus.
        previewPath.replace_extension(".preview.opus");
        if (auto error = WriteFileDurably(previewPath, audio.preview)) throw std::runtime_error(*error);
        // The peak is a linear amplitude, turned into decibels by 20 log10: 0.5 prints as -6.02
        // dBFS.
        fmt::print(
            "{:.1f} s, {} notes, {:.2f} LUFS, peak {:.3f} ({:.2f} dBFS), aligned {} frames, preview from {:.1f} s\n",
            audio.seconds, score.notes.size(), audio.loudness, audio.peak, 20.0 * std::log10(audio.peak),
            audio.alignmentFrames, audio.previewStart);
        for (const auto& [name, loudness] : audio.sectionLoudness)
            fmt::print("  {:<10} {:6.1f} LUFS\n", name, loudness);
        for (const std::string& clash : music::HarmonyClashes(score)) fmt::print("  clash: {}\n", clash);
        if (options.attacks) {
            // Delays are in seconds and shares run from 0 to 1, hence the factors: 0.0042 prints
            // as 4.2 ms and 0.95 as 95 %.
            for (const music::VoiceAttack& attack : music::MeasureAttacks(score, font)) {
                fmt::print("  voice {:<10} {:4} starts, median {:5.1f} ms, {:3.0f} % within {:.0f} ms\n", attack.voice,
                           attack.notes, attack.medianDelay * 1000.0, attack.withinWindow * 100.0,
                           music::kOnsetWindow * 1000.0);
            }
        }
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}

}  // namespace zv::packs
