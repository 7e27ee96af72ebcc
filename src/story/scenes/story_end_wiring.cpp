/*
 * Fills the callbacks of a story scene and its script player, so that the story's rules can act on
 * the game without knowing it. The end rules reach the device preferences, the cross-scene
 * selection, the retry flag, the sync and the user log, while choices, questions and hints go to
 * the road's dialogs. Wiring only stores the callbacks; an effect happens when the story calls one
 * of them.
 */
#include "story/scenes/story_end_wiring.h"

#include "base/log.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/logs/user_log.h"
#include "engine/platform/preferences.h"
#include "story/chapters/story_road.h"
#include "story/player/scripter.h"
#include "story/player/story_scene.h"

#include <optional>

namespace zv::story {

namespace {

constexpr const char* kTitleBackground = "global_title_background";
// The story's choices read as this character's lines.
constexpr const char* kChoiceSpeaker = "character_name_vuderi";

}  // namespace

// The hooks keep plain pointers to the road and the preferences, so both must live as long as the
// story or the scripter can still call a hook.
void ConnectStoryEnd(StoryScene& story, Scripter& scripter, StoryRoad& road, Preferences* preferences) {
    BusStoryEndPorts& ports = story.ports;
    StoryRoad* via = &road;
    ports.setTitleBackground = [preferences](int background) {
        if (preferences == nullptr) {
            log::Warning("No device preferences: the title background {} is not kept", background);
            return;
        }
        preferences->SetInt(kTitleBackground, background);
    };
    ports.selectTrackAndChart = [](const std::string& track, int difficulty) {
        GlobalStaticInfo* info = GlobalStaticInfo::Instance();
        if (info == nullptr) {
            log::Warning("No cross-scene state to select {} in", track);
            return;
        }
        // The catalogue's chart of that difficulty; a track the catalogue lacks is still selected, with no chart.
        const SongMeta::Item* item = FindSong(track);
        // Short-circuits on a track the catalogue lacks. A known track without a chart of
        // difficulty 3, say, is selected with std::nullopt instead of 3.
        const bool hasChart = item != nullptr && ChartOfDifficultyOrNull(*item, static_cast<EDifficulty>(difficulty));
        if (!hasChart) log::Warning("The track {} has no chart of difficulty {}", track, difficulty);
        info->SetSelectedTrackAndChart(track, hasChart ? std::optional<int>(difficulty) : std::nullopt);
    };
    ports.setRetryEnable = [] { handover::StorySongSelectionController::retryEnable = true; };
    ports.startQuietSync = [via] { via->StartSync(true); };
    ports.logBehaviour = [](const std::string& event, const std::string& parameter) {
        logs::UserLog::Add(event, {logs::MoveParam(parameter)});
    };
    scripter.logEvent = [](const std::string& event) { logs::UserLog::Add(event); };
    scripter.offerChoices = [via](const std::vector<std::string>& options) {
        via->OfferStoryChoices(options, kChoiceSpeaker);
    };
    // Both dialog callbacks hold their own copy of the answer function, since either may be the
    // one that runs. The texts are looked up when the question opens, not at wiring time.
    story.askPupaChoice = [via](std::function<void(bool yes)> answer) {
        via->AskPupa(via->Text("dialog_body_pupa_challenge_choose_yes"), via->Text("dialog_body_pupa_challenge_choose_no"),
                     [answer] { answer(true); }, [answer] { answer(false); });
    };
    story.showDiscountHint = [via](std::function<void()> ok) {
        via->Notice(via->Text("dialog_title_hint"), via->Text("dialog_body_data_mining_discount"), std::move(ok));
    };
}

}  // namespace zv::story
