// The hit-sound presets that the settings offer, synthesised from a few partials and a noise burst, so each
// preset has its own tap, link, snake head, versa and snake tail sounds and a hold loop. The stored
// "hitSoundEffects" picks one; an index outside them keeps the scene's own clips.
#pragma once

#include "play/audio/hit_sound_mixer_output.h"

#include <string_view>

namespace zv {

inline constexpr int kHitSoundPresetCount = 3;

[[nodiscard]] std::string_view HitSoundPresetName(int index);  // empty outside the presets

// Builds the preset's clips (a few milliseconds of work, at play start). Index outside: empty clips.
[[nodiscard]] HitSoundClips MakeHitSoundPreset(int index);

// Picks the preset by the stored index, logging "Loaded Preset: " and the name, or keeps `sceneClips`.
[[nodiscard]] HitSoundClips LoadHitSoundConfig(int storedIndex, HitSoundClips sceneClips);

}  // namespace zv
