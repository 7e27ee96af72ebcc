/*
 * Keeps one process-wide sound player and hands it each cue name; without a player a cue does
 * nothing.
 */
#include "ui/common/ui_sound.h"

#include <utility>

namespace zv::ui {
namespace {

SoundPlayer& Player() {
    static SoundPlayer player;
    return player;
}

}  // namespace

void SetSoundPlayer(SoundPlayer player) { Player() = std::move(player); }

void PlayCue(std::string_view cue) {
    if (const SoundPlayer& player = Player()) player(cue);
}

}  // namespace zv::ui
