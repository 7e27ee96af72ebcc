/*
 * Turns a track, the active difficulty and the save into what the song panel shows, and a press of
 * the start button into a launch. ViewOf works out a plain view, which Refresh copies to whichever
 * widgets are connected. StartClick writes the global play state, then goes either to an unread
 * story or to the play loader. The static retryEnable flag carries a launch across scene changes:
 * the story detour raises it, and Start answers it by calling StartClick again.
 */
#include "story/chapters/song_panel.h"

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/grade.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "play/game_control.h"
#include "play/judge/judge_session.h"
#include "story/chapters/play_launch.h"
#include "story/chapters/story_road.h"
#include "story/setpieces/observatory.h"
#include "story/player/story_hand_over.h"

#include <cstdio>

namespace zv::story {

namespace {

using TabState = kit::DifficultyItemControl::State;

bool IsSpecialProgressTrack(const std::string& a) {
    return a == "s/nwad" || a == "s/cyberneticvampire" || a == "s/zavarozize";
}

// The last line answers for any address not named above it, so callers check
// IsSpecialProgressTrack first.
int ProgressOf(const std::string& address, int d, DictStorage& dict) {
    if (address == "s/nwad") return dict.GetNWADProgress(d);
    if (address == "s/cyberneticvampire") return dict.GetCVProgress(d);
    return dict.GetAbyProgress(d);
}

}  // namespace

SongPanelView ViewOf(const SongMeta::Item& track, EDifficulty active, SaveState& save) {
    SongPanelView view;
    view.title = track.title;
    view.musician = track.musician;
    view.bpm = track.bpm + "<size=24> BPM</size>";
    view.comments = track.comment.empty() ? track.genre : track.comment + " / " + track.genre;
    TrackUnlockStorage tracks(save);
    DictStorage dict(save);
    const int mask = tracks.GetMask(track.address);
    const std::string& a = track.address;
    for (int d = 0; d < 5; ++d) {
        SongPanelTab& tab = view.tabs[d];
        const SongMeta::Chart* chart = ChartOfDifficultyOrNull(track, static_cast<EDifficulty>(d));
        if (chart == nullptr) continue;
        // Bit d of the mask opens tab d: a mask of 5 (binary 101) opens tabs 0 and 2. The three
        // addresses named here are open whatever the mask says. A locked tab shows as Locked even
        // when it is the active one, and a tab without a chart keeps its default Disabled state.
        const bool open = (mask & (1 << d)) != 0 || a == "s/nwad" || a == "s/observatory" || a == "s/zavarozize";
        tab.state = open ? (d == static_cast<int>(active) ? TabState::Selected : TabState::NotSelected) : TabState::Locked;
        tab.level = std::to_string(chart->level);
        tab.plus = chart->isPlus;
        if (IsSpecialProgressTrack(a) && d < 3) {
            const int progress = ProgressOf(a, d, dict);
            // On these tracks the first three tabs show progress in place of the level: 42 reads
            // "42%", and from 100 on the chart's own level stays.
            if (progress < 100) tab.level = std::to_string(progress) + "%";
        }
    }
    const bool special = IsSpecialProgressTrack(a) || a == "s/observatory";
    view.startInteractable = special || tracks.IsDifficultyUnlocked(a, static_cast<int>(active));
    const BestScoreRecord best = BestScoreStorage(save.bestScores).QueryHighScore(Paddr::Chart(a, active));
    char score[16];
    // Pads to seven digits: 987654 becomes "0987654", and a chart without a record shows
    // "0000000". The grade stays empty in that case, which makes Refresh blank its label.
    std::snprintf(score, sizeof score, "%07d", best ? best->score : 0);
    view.score = score;
    if (best) view.grade = static_cast<int>(CalculateGrade(best->score));
    return view;
}

const StorySection* UnlockedButUnviewedStoryForTrack(const std::string& trackAddr, SaveState& save) {
    if (StoryMeta::CommonInstance() == nullptr) return nullptr;
    for (const Chapter* chapter : StoryMeta::AllChapters()) {
        for (const POI& point : chapter->map) {
            // The first map point with this song decides. If its story is locked, already viewed
            // or "4-7", the search ends with null and later points with the same song are not
            // looked at.
            if (point.section.songAddr != trackAddr) continue;
            StoryUnlockStorage story(save);
            const StorySection& section = point.section;
            if (story.IsUnlocked(section.key) && !story.HasViewed(section.key) && section.key != "4-7") return &section;
            return nullptr;
        }
    }
    return nullptr;
}

void StorySongPanel::ShowTrack(const std::string& address) {
    selected_ = FindSong(address);
    // An unknown address leaves no selection, so StartClick does nothing until a known track is
    // shown.
    if (selected_ == nullptr) log::Warning("the track {} is not in the catalogue", address);
    Refresh();
}

void StorySongPanel::DifficultyClick(int difficulty) {
    ActiveDifficulty = static_cast<EDifficulty>(difficulty);
    Refresh();
}

void StorySongPanel::Refresh() {
    if (selected_ == nullptr || save == nullptr) return;
    const SongPanelView view = ViewOf(*selected_, ActiveDifficulty, *save);
    if (titleText) titleText->SetText(view.title);
    if (musicianText) musicianText->SetText(view.musician);
    if (bpmText) bpmText->SetText(view.bpm);
    if (commentsText) commentsText->SetText(view.comments);
    if (scoreText) scoreText->SetText(view.score);
    if (gradeText) gradeText->SetText(view.grade ? std::string(GradeName(static_cast<Grade>(*view.grade))) : "");
    for (int d = 0; d < 5; ++d) {
        if (!tabs[d]) continue;
        tabs[d]->state = view.tabs[d].state;
        tabs[d]->level = view.tabs[d].level;
        tabs[d]->isLevelPlus = view.tabs[d].plus;
        // Tabs 0 to 2 stay visible even without a chart, while tabs 3 and 4 appear only when the
        // track has one.
        tabs[d]->GetObject().SetActive(view.tabs[d].state != TabState::Disabled || d < 3);
        tabs[d]->Refresh();
    }
    if (startButton) startButton->SetInteractable(view.startInteractable);
}

// Resumes a launch when retryEnable is up, taking the track and difficulty from the global
// selection. Both save and road must be set before this runs, because StartClick returns at once
// without them. When the selection cannot be used, the flag is lowered so that the next visit does
// not try again.
void StorySongPanel::Start() {
    if (!handover::StorySongSelectionController::retryEnable) return;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const auto [track, difficulty] = info ? info->SelectedTrackAndChart() : std::pair{std::optional<std::string>(), std::optional<int>()};
    if (!track || !difficulty) {
        log::Warning("A relaunch was asked with no track selected");
        handover::StorySongSelectionController::retryEnable = false;
        return;
    }
    ActiveDifficulty = static_cast<EDifficulty>(*difficulty);
    selected_ = FindSong(*track);
    if (selected_ == nullptr) {
        log::Warning("A relaunch of {} was asked, which the catalogue lacks", *track);
        handover::StorySongSelectionController::retryEnable = false;
        return;
    }
    StartClick();
}

void StorySongPanel::StartClick() {
    // After a launch or a story detour started_ is set, so a second press does nothing. A failed
    // relaunch clears it again.
    if (started_ || selected_ == nullptr || save == nullptr || road == nullptr) return;
    bool& retry = handover::StorySongSelectionController::retryEnable;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const std::string address = selected_->address;
    const int d = static_cast<int>(ActiveDifficulty);
    const SongMeta::Chart* chart = ChartOfDifficultyOrNull(*selected_, ActiveDifficulty);
    // Written before the story detour because Start reads this selection back when the flag brings
    // the player here again. Without a chart at this difficulty no difficulty is stored.
    if (info) info->SetSelectedTrackAndChart(address, chart ? std::optional<int>(d) : std::nullopt);
    // A retry keeps the life type of the play being relaunched, while a fresh launch starts from
    // the default. The s/nwad case below may still override either.
    if (!retry) GameControl::SetLifeType(LifeTypeEnum::Default);
    DictStorage dict(*save);
    if (address == "s/nwad") {
        if (dict.GetNWADProgress(d) <= 99) GameControl::SetLifeType(LifeTypeEnum::NWAD);
    } else if (address == "s/cyberneticvampire") {
        JudgeSession::SpecialCVSuddenDeath = dict.GetCVProgress(d) < 99;
    } else if (address == "s/observatory") {
        log::Info("Free Play");
    } else if (address.rfind("/special", 0) != 0 && ActiveDifficulty != EDifficulty::Chaotic) {
        // A retry relaunches what was already being played, locked or not.
        if (!retry && !TrackUnlockStorage(*save).IsDifficultyUnlocked(address, d) && address != "s/zavarozize" &&
            address != "s/zorvanelanoche") {
            return;
        }
    }
    if (const StorySection* section = UnlockedButUnviewedStoryForTrack(address, *save)) {
        // The raised flag makes Start call StartClick again on the next visit to the map. That
        // pass reaches the play once the section counts as viewed.
        retry = true;
        if (info) info->carnivalSignal = ECarnivalSignal::None;
        StoryHandOver::hijack = "Scenes/StoryChapter";
        PrepareStory(*section, *road);
        road->GoTo("Scenes/Story");
        started_ = true;
        return;
    }
    PrepareObservatoryPlay(address);
    PlayLoad load;
    load.address = address;
    load.difficulty = ActiveDifficulty;
    load.musicKey = Paddr::SelectedMusic(address, chart ? chart->overrideMusicAddress : "");
    // The three switches follow the flag: a fresh launch waits for the overlay, clears the
    // challenge flag and uses a transition, while a retry does the opposite of each.
    load.hardLoad = retry;
    load.clearChallenge = !retry;
    load.waitBusy = !retry;
    if (retry) {
        // A failed relaunch leaves the player on this map with the panel usable again.
        Ref<StorySongPanel> self = this;
        // The loader outlives scene changes, so the callback holds a Ref and checks it before
        // touching the panel. The menu is the way out when no chapter is selected any more.
        load.onFailed = [self] {
            if (self) self->started_ = false;
            if (!GlobalStaticInfo::Instance() || !GlobalStaticInfo::Instance()->SelectedChapter()) {
                if (self && self->road) self->road->GoTo("Scenes/Menu");
            }
        };
    }
    // This is a reference to the static flag, so it is lowered after the request has read it. Left
    // up, it would make the next visit to the map launch again.
    retry = false;
    StartPlayLoad(GetWorld(), std::move(load));
    started_ = true;
    // Called after started_ is set, so a listener already sees Started() as true. The story detour
    // does not call it.
    if (launched) launched();
}

}  // namespace zv::story
