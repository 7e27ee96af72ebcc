// The interface's sound hook: widgets name a cue when they are pressed, and the game's audio plays it. Until the
// game connects a player the cues are silent, so screens and tests need no audio.
#pragma once

#include <functional>
#include <string_view>

namespace zv::ui {

// The cue keys of the sound catalog that the kit uses.
inline constexpr std::string_view kCuePress = "ui_press";
inline constexpr std::string_view kCueConfirm = "ui_confirm";
inline constexpr std::string_view kCueBack = "ui_back";
inline constexpr std::string_view kCueDenied = "ui_denied";
inline constexpr std::string_view kCueReward = "ui_reward";

using SoundPlayer = std::function<void(std::string_view cue)>;

void SetSoundPlayer(SoundPlayer player);
void PlayCue(std::string_view cue);

}  // namespace zv::ui
