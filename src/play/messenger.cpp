#include "play/messenger.h"

#include "base/log.h"
#include "content/chart/chart.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "play/audio/mixer_song_voice.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"

namespace zv {

namespace {
constexpr float kDefaultSpeed = 0.7f;
}  // namespace

void Messenger::OnCreated() {
    if (gameControl) {
        if (ChartHandle) {
            gameControl->chart = ChartHandle;
        } else {
            log::Warning("Warning: Messenger.ChartHandle is null");
        }
        if (gameControl->chart) {
            gameControl->chart->hiSpeedMultiplier = GetWorld().Service<Preferences>().GetFloat("global_speed_mult", kDefaultSpeed);
        }
    }
    taken_ = AudioHandle;
    if (audioSource) audioSource->Voice().Source().SetClip(AudioHandle);
}

void Messenger::Start() {
    if (titleText) titleText->SetText(title);
    if (levelText) levelText->SetText(levelString);
}

void Messenger::OnDestroyed() {
    if (AudioHandle == taken_) AudioHandle.reset();
    taken_.reset();
}

}  // namespace zv
