/*
 * Builds hit-sound clips from a table of partials instead of loading them. LoadHitSoundConfig
 * checks the stored index and either hands back the scene's clips or has MakeHitSoundPreset run
 * Synthesise for each slot and for the hold. The noise seeds are fixed, so building a preset again
 * gives the same samples.
 */
#include "play/audio/hit_sound_presets.h"

#include "base/log.h"
#include "play/audio/hit_sounds.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace zv {
namespace {

// One voice of a sound: a partial at `hz` (0: noise) with its own level and decay in seconds.
struct Partial {
    float hz;
    float level;
    // The time in which the level falls to about 37 percent. Glass's first partial, with 0.035, is
    // down to about 3 percent when its 0.12 seconds end.
    float decay;
};

struct SoundSpec {
    float seconds;
    std::array<Partial, 3> partials;
};

struct PresetSpec {
    const char* name;
    std::array<SoundSpec, kSfxCount> hits;  // by SFX slot
    SoundSpec hold;
};

constexpr float kTwoPi = 6.2831853f;
constexpr float kAttack = 0.002f;  // seconds, so no sound starts with a click of its own

// The row order is the meaning of the stored index, and the five hits in a row follow the SFX
// values, so moving either changes which sound is heard. The holds last 1 second with a decay of
// 10, so they fall only to about 90 percent, and their whole-number frequencies complete whole
// cycles within the loop.
const std::array<PresetSpec, kHitSoundPresetCount>& Presets() {
    static const std::array<PresetSpec, kHitSoundPresetCount> kPresets{{
        {"Glass",
         {{{0.12f, {{{1760, 0.5f, 0.035f}, {3520, 0.2f, 0.02f}, {0, 0.25f, 0.008f}}}},
           {0.10f, {{{2637, 0.35f, 0.03f}, {5274, 0.12f, 0.015f}, {0, 0.1f, 0.005f}}}},
           {0.14f, {{{1318, 0.45f, 0.05f}, {2637, 0.2f, 0.03f}, {0, 0.2f, 0.008f}}}},
           {0.20f, {{{880, 0.45f, 0.08f}, {1320, 0.25f, 0.06f}, {0, 0.15f, 0.01f}}}},
           {0.12f, {{{2093, 0.4f, 0.04f}, {4186, 0.15f, 0.02f}, {0, 0.15f, 0.006f}}}}}},
         {1.0f, {{{880, 0.08f, 10.0f}, {1320, 0.05f, 10.0f}, {0, 0.02f, 10.0f}}}}},
        {"Pulse",
         {{{0.09f, {{{220, 0.7f, 0.03f}, {440, 0.2f, 0.02f}, {0, 0.35f, 0.006f}}}},
           {0.08f, {{{660, 0.4f, 0.025f}, {990, 0.15f, 0.015f}, {0, 0.1f, 0.004f}}}},
           {0.12f, {{{330, 0.55f, 0.04f}, {660, 0.2f, 0.02f}, {0, 0.25f, 0.006f}}}},
           {0.18f, {{{165, 0.6f, 0.07f}, {247, 0.3f, 0.05f}, {0, 0.2f, 0.01f}}}},
           {0.10f, {{{440, 0.45f, 0.03f}, {880, 0.15f, 0.02f}, {0, 0.15f, 0.005f}}}}}},
         {1.0f, {{{110, 0.12f, 10.0f}, {220, 0.05f, 10.0f}, {0, 0.015f, 10.0f}}}}},
        {"Wood",
         {{{0.08f, {{{784, 0.45f, 0.018f}, {1568, 0.15f, 0.01f}, {0, 0.4f, 0.004f}}}},
           {0.07f, {{{1175, 0.35f, 0.015f}, {2350, 0.1f, 0.01f}, {0, 0.2f, 0.003f}}}},
           {0.10f, {{{587, 0.5f, 0.025f}, {1175, 0.15f, 0.015f}, {0, 0.3f, 0.004f}}}},
           {0.15f, {{{392, 0.5f, 0.05f}, {587, 0.25f, 0.03f}, {0, 0.25f, 0.006f}}}},
           {0.08f, {{{988, 0.4f, 0.02f}, {1976, 0.12f, 0.01f}, {0, 0.25f, 0.004f}}}}}},
         {1.0f, {{{392, 0.06f, 10.0f}, {588, 0.04f, 10.0f}, {0, 0.03f, 10.0f}}}}},
    }};
    return kPresets;
}

audio::ClipPtr Synthesise(const std::string& name, const SoundSpec& spec, uint32_t seed) {
    const int frames = static_cast<int>(spec.seconds * audio::kSampleRate);
    std::vector<float> samples(static_cast<size_t>(frames) * audio::kChannels);
    // The noise state runs on from frame to frame; starting it again inside the loop would give
    // the same value each time and no noise.
    uint32_t noise = seed;
    for (int f = 0; f < frames; ++f) {
        const float t = float(f) / float(audio::kSampleRate);
        float v = 0.0f;
        for (const Partial& p : spec.partials) {
            // The attack factor is 0 at the first sample, 0.5 after 1 ms and 1 from 2 ms on, while
            // the decay runs from the start.
            const float envelope = std::exp(-t / p.decay) * std::fmin(1.0f, t / kAttack);
            if (p.hz > 0.0f) {
                v += p.level * envelope * std::sin(kTwoPi * p.hz * t);
            } else {
                noise = noise * 1664525u + 1013904223u;
                // The upper 24 bits fit a float exactly. Divided by 2^24 they give 0 up to just
                // under 1, then -1 up to just under 1; a shifted value of 2^23 gives 0.
                v += p.level * envelope * (float(noise >> 8) / float(1u << 24) * 2.0f - 1.0f);
            }
        }
        // Both channels get the same value. The buffer is sized by kChannels but indexed with 2,
        // so the two must agree.
        samples[size_t(f) * 2] = v;
        samples[size_t(f) * 2 + 1] = v;
    }
    return std::make_shared<audio::AudioClip>(name, std::move(samples));
}

}  // namespace

std::string_view HitSoundPresetName(int index) {
    if (index < 0 || index >= kHitSoundPresetCount) return {};
    // The view points at a string literal, so it stays valid after the call.
    return Presets()[static_cast<size_t>(index)].name;
}

HitSoundClips MakeHitSoundPreset(int index) {
    HitSoundClips clips;
    if (index < 0 || index >= kHitSoundPresetCount) return clips;
    const PresetSpec& preset = Presets()[static_cast<size_t>(index)];
    for (int slot = 0; slot < kSfxCount; ++slot) {
        // Slot 0 of the first preset is named "Glass/0". Adding the slot to the seed gives each
        // hit its own noise.
        clips.audioClips[static_cast<size_t>(slot)] =
            Synthesise(std::string(preset.name) + "/" + std::to_string(slot), preset.hits[static_cast<size_t>(slot)],
                       0x9E3779B9u + uint32_t(slot));
    }
    clips.longClip = Synthesise(std::string(preset.name) + "/hold", preset.hold, 0x85EBCA6Bu);
    return clips;
}

HitSoundClips LoadHitSoundConfig(int storedIndex, HitSoundClips sceneClips) {
    const std::optional<int> index = ChoosePreset(storedIndex, kHitSoundPresetCount);
    if (!index) return sceneClips;
    log::Info("Loaded Preset: {}", HitSoundPresetName(*index));
    return MakeHitSoundPreset(*index);
}

}  // namespace zv
