#include "play/pausing_panel.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/storage_service.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "play/game_control.h"
#include "play/play_record.h"

namespace zv {

void PausingPanel::ResumeAudio() {
    if (!gameControl) return;
    const float scale = GetWorld().Time().timeScale;
    gameControl->_initialPlaySuppressed = false;
    gameControl->Resume(kResumeLead / (scale > 0.0f ? scale : 1.0f));
}

void PausingPanel::RecordPlaytime() {
    if (!gameControl) return;
    StorageService* storage = GetWorld().TryService<StorageService>();
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (storage == nullptr || storage->save == nullptr || info == nullptr) return;
    const auto [track, difficulty] = info->SelectedTrackAndChart();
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
    handover::StorySongSelectionController::retryEnable = true;
    Leave("Scenes/StoryChapter");
}

void PausingPanel::BackHit() {
    if (isHit_) return;
    isHit_ = true;
    RecordPlaytime();
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (info != nullptr && info->SelectedChapter()) {
        Leave("Scenes/StoryChapter");
        return;
    }
    handover::UIManager::startOverridePN = std::pair{5, 2};
    Leave(GlobalStaticInfo::IsChallengeScene ? "Scenes/Challenge" : "Scenes/UI");
}

}  // namespace zv
