/*
 * Runs the pause panel and the ways out of it. Enabling it rearms the leaving actions, locks
 * buttons by the carnival signal and speeds up the world on a polled track; disabling it sets that
 * track's time scale back to 1. Retry and back share isHit_, so the first one pressed blocks the
 * other until the panel is enabled again. Both record the play time before asking for the next
 * scene.
 */
#include "play/pausing_panel.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/storage_service.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/graphic.h"
#include "engine/render/color.h"
#include "play/game_control.h"
#include "play/play_record.h"

namespace zv {

namespace {
constexpr float kPolledTimeScale = 3.0f;  // the polled track runs the world fast while its panel is open
const Color kLockedTint{0.5f, 0.5f, 0.5f, 0.7f};

// Disables the button and greys its graphic; a null button is skipped, and no method of this class
// undoes the lock.
void Lock(const Ref<Button>& button) {
    if (!button) return;
    button->SetInteractable(false);
    if (button->targetGraphic) button->targetGraphic->color = kLockedTint;
}
}  // namespace

void PausingPanel::OnEnabled() {
    isHit_ = false;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (info == nullptr) return;
    if (info->carnivalSignal == ECarnivalSignal::UnlockNotice) {
        Lock(retryButton);
        Lock(backButton);
    } else if (info->carnivalSignal == ECarnivalSignal::Reentrance) {
        Lock(retryButton);
    }
    if (info->IsPolled()) GetWorld().MutableTime().timeScale = kPolledTimeScale;
}

void PausingPanel::OnDisabled() {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // Tied to the same condition as in OnEnabled, so closing the panel on another track does not
    // overwrite its time scale.
    if (info != nullptr && info->IsPolled()) GetWorld().MutableTime().timeScale = 1.0f;
}

void PausingPanel::ResumeAudio() {
    if (!gameControl) return;
    // Read while the panel is still open: on a polled track OnDisabled sets the scale to 1, and a
    // later read would give another lead.
    const float scale = GetWorld().Time().timeScale;
    gameControl->_initialPlaySuppressed = false;
    // At the polled scale of 3 the lead is 3.0 / 3 = 1; a scale of zero or less divides by 1
    // instead.
    gameControl->Resume(kResumeLead / (scale > 0.0f ? scale : 1.0f));
}

void PausingPanel::RecordPlaytime() {
    if (!gameControl) return;
    StorageService* storage = GetWorld().TryService<StorageService>();
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // Without a loaded save the time goes unrecorded, but the caller still leaves the play.
    if (storage == nullptr || storage->save == nullptr || info == nullptr) return;
    const auto [track, difficulty] = info->SelectedTrackAndChart();
    // Leaving while the draw clock is negative still calls NewPlay, with zero seconds.
    storage->Playtime().NewPlay(ChartAddressOf(track.value_or(""), difficulty.value_or(0)),
                                PlaytimeStorage::Seconds(PlaytimeToAdd(gameControl->DrawClock())));
}

void PausingPanel::Leave(const char* scene) {
    SceneManager& scenes = GetWorld().Scenes();
    if (scenes.IsDefined(scene)) {
        scenes.Load(scene);
    } else {
        log::Warning("no scene {} to leave the play for", scene);
    }
}

void PausingPanel::RetryHit() {
    if (isHit_) return;
    isHit_ = true;
    RecordPlaytime();
    // Set before Leave, so the flag is in place when the chapter scene loads.
    handover::StorySongSelectionController::retryEnable = true;
    Leave("Scenes/StoryChapter");
}

void PausingPanel::BackHit() {
    if (isHit_) return;
    isHit_ = true;
    RecordPlaytime();
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // A play with a selected chapter goes back to it, and the early return leaves startOverridePN
    // untouched.
    if (info != nullptr && info->SelectedChapter()) {
        Leave("Scenes/StoryChapter");
        return;
    }
    // Set for both remaining targets, the challenge scene included.
    handover::UIManager::startOverridePN = std::pair{5, 2};
    Leave(GlobalStaticInfo::IsChallengeScene ? "Scenes/Challenge" : "Scenes/UI");
}

}  // namespace zv
