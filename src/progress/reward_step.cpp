/*
 * Turns one finished play into queued currency, chapter exploration, unlocks and perhaps a story
 * to open. RewardSteps first finds the chapter the play counts for and fills the shared queue,
 * then handles tracks with special rules, some of which end the step early. It next computes the
 * new exploration, bends it to boss gates and quest progress, stores it, and decides on a story
 * jump. Quest progress has to be written before the boss gates read it. DoReward wraps these steps
 * so that each normal return, early or not, is followed by the upload.
 */
#include "progress/reward_step.h"

#include <algorithm>
#include <stdexcept>

#include "base/log.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/storage_service.h"
#include "progress/progress_ports.h"
#include "progress/reward_formulas.h"

namespace zv {
namespace {

constexpr int kQuestDone = 100;
constexpr int kMassiveAutoUnlockAbove = 979999;
// A killer boss holds exploration this far below its threshold: with a threshold of 20000 the play
// stops at 19001.
constexpr int kKillerGateMargin = 999;
// One bit for each of difficulties 0, 1 and 2.
constexpr int kAllBaseDifficulties = 7;
constexpr int kSideAlbumChapterA = 5;
constexpr int kSideAlbumChapterB = 6;

// lo below lo, hi above hi: a negative hi wins over a larger x.
int Clamp(int x, int lo, int hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Null past the last level, which callers read as a chapter with nothing left to reach. Passing a
// chapter's current level gives the next level to earn, because levels count from zero here: with
// thresholds 100, 300 and 600, exploration 300 is level 2, and index 2 is the 600 entry.
const RewardLevel* LevelAt(const Chapter& chapter, int index) {
    if (index < 0 || index >= static_cast<int>(chapter.rewardLevels.size())) return nullptr;
    return &chapter.rewardLevels[static_cast<std::size_t>(index)];
}

// Tries three rules in order and takes the first match: a map section that uses the song, a side
// chapter tied to the track's source album, then a main chapter waiting at a boss. Changing the
// order would send a chapter's own songs to some other chapter. Null means the play adds no
// exploration.
const Chapter* FindChapter(SaveState& save, const SongMeta::Item& track, const RewardServices& services) {
    for (const Chapter* chapter : StoryMeta::AllChapters()) {
        for (const POI& poi : chapter->map) {
            if (poi.section.songAddr == track.address) return chapter;
        }
    }
    // Needs both a source product and the album callback; without either, the search falls through
    // to the main chapters.
    if (track.fromProductType != EProduct::None && services.albumIdOf) {
        if (const auto albumId = services.albumIdOf(static_cast<int>(track.fromProductType))) {
            for (const Chapter& chapter : StoryMeta::AllSideChapters()) {
                const int type = static_cast<int>(chapter.unlockChapterRequirementType);
                if ((type == kSideAlbumChapterA || type == kSideAlbumChapterB) && !chapter.requirementParams.empty() &&
                    chapter.requirementParams.front() == *albumId) {
                    return &chapter;
                }
            }
        }
    }
    // A main chapter that waits at a boss level takes a play of any other track.
    for (const Chapter& chapter : StoryMeta::AllMainChapters()) {
        const int level = ChapterLevel(chapter, StoryExplorationStorage(save).QueryExplore(chapter.key));
        const RewardLevel* next = LevelAt(chapter, level);
        if (next != nullptr && next->bossType != EBossType::None) return &chapter;
    }
    return nullptr;
}

constexpr int kFullScore = 1010000;
constexpr int kQuestGainPerFullScore = 20;
constexpr int kCVGainPerAllNotes = 15;
constexpr int kCVCeilingWithoutClear = 99;
constexpr int kCVClearAbove = 98;

// At the goal on Invaded or Massive the lower base difficulties are done too, and the track opens up to d.
void ReachQuestGoal(SaveState& save, const std::string& address, int d, void (DictStorage::*set)(int, int)) {
    DictStorage dict(save);
    int mask = 0;
    for (int lower = 0; lower <= d; ++lower) {
        if (lower < d && d <= 2) (dict.*set)(lower, kQuestDone);
        mask |= 1 << lower;
    }
    TrackUnlockStorage(save).Unlock(address, mask);
}

// The four quest tracks; false for any other track.
bool RunQuest(SaveState& save, const RewardPlay& play, const std::function<void(const std::string&)>& log) {
    const std::string& address = play.track->address;
    const int d = static_cast<int>(play.chart->difficulty);
    const int score = play.record->score;
    DictStorage dict(save);
    TrackUnlockStorage tracks(save);
    // Integer division drops small scores: 50499 adds 0, 50500 adds 1 and 505000 adds 10. Gains
    // add up over failed plays, so a quest can reach 100 without a clear.
    const auto failedGain = [&](int p) { return Clamp(p + score * kQuestGainPerFullScore / kFullScore, 0, kQuestDone); };

    if (address == "s/nwad") {
        const int p = play.clear ? kQuestDone : failedGain(dict.GetNWADProgress(d));
        dict.UpsertNWADProgress(d, p);
        if (p == kQuestDone) ReachQuestGoal(save, address, d, &DictStorage::UpsertNWADProgress);
        return true;
    }
    if (address == "s/cyberneticvampire") {
        const int old = dict.GetCVProgress(d);
        int p = 0;
        // Finishing needs a clear together with either progress of at least 99 or every special
        // note decrypted in this play.
        if (play.clear && (old > kCVClearAbove || play.specialCVDec == play.specialCVAll)) {
            p = kQuestDone;
        } else if (play.specialCVAll < 1) {
            p = Clamp(old, 0, kQuestDone);
        } else {
            // Part of 15 points by the share of notes decrypted: 10 of 20 notes from 90 gives 90 +
            // 7 = 97. The ceiling of 99 leaves the last point to a clear.
            p = Clamp(old + play.specialCVDec * kCVGainPerAllNotes / play.specialCVAll, 0, kCVCeilingWithoutClear);
        }
        dict.UpsertCVProgress(d, p);
        if (p == kQuestDone) ReachQuestGoal(save, address, d, &DictStorage::UpsertCVProgress);
        return true;
    }
    if (address == "s/observatory") {
        if (play.clear) {
            StoryUnlockStorage(save).Unlock("4-7");
            // Indexed by difficulty, each mask including the easier ones, so the range check must
            // come before the lookup.
            static constexpr struct { int mask; const char* line; } kOpens[] = {
                {1, "Unlock Observatory:Dec"}, {3, "Unlock Observatory:Inv + Dec"}, {7, "Unlock Observatory:All"}};
            if (d >= 0 && d <= 2) {
                tracks.Unlock(address, kOpens[d].mask);
                log(kOpens[d].line);
            }
            // Zero is the finished state of this quest; the SpecialObs boss gate tests for exactly
            // that value.
            dict.UpsertObsProgress(0);
        } else {
            dict.SetObsChallengeFailedTime();
            const int old = dict.GetObsProgress();
            // A failure after the quest is finished keeps the 0; a negative value becomes -1.
            dict.UpsertObsProgress(old >= 0 ? old : -1);
        }
        return true;
    }
    if (address == "s/zavarozize") {
        const int p = play.clear ? kQuestDone : failedGain(dict.GetAbyProgress(d));
        dict.UpsertAbyProgress(d, p);
        if (p == kQuestDone) {
            // This section opens at the goal on any difficulty, while the track masks are limited
            // to 0 to 2.
            StoryUnlockStorage(save).Unlock("4-S4");
            if (d <= 2) ReachQuestGoal(save, address, d, &DictStorage::UpsertAbyProgress);
        }
        return true;
    }
    return false;
}

}  // namespace

QueuedRewards& TheQueuedRewards() {
    static QueuedRewards queued;
    return queued;
}

// Counts thresholds at or below the exploration. The count serves as the index of the next level,
// which holds only while the levels are in ascending order of cumsumExplore.
int ChapterLevel(const Chapter& chapter, int exploration) {
    return static_cast<int>(std::count_if(chapter.rewardLevels.begin(), chapter.rewardLevels.end(),
                                          [&](const RewardLevel& level) { return level.cumsumExplore <= exploration; }));
}

void CheckUnlockMassive(SaveState& save, const RewardPlay& play) {
    // Incomplete input is ignored here, unlike in DoReward, which throws.
    if (play.chart == nullptr || play.track == nullptr || !play.record) return;
    TrackUnlockStorage tracks(save);
    const std::string& address = play.track->address;
    if (play.chart->difficulty == EDifficulty::Invaded && play.record->score > kMassiveAutoUnlockAbove &&
        tracks.IsAnyDifficultyUnlocked(address) && !tracks.IsDifficultyUnlocked(address, EDifficulty::Massive)) {
        tracks.Unlock(address, kAllBaseDifficulties);
    }
}

}  // namespace zv

namespace zv {
namespace {

std::optional<StoryJump> RewardSteps(const RewardPlay& play, const RewardServices& services) {
    SaveState& save = *services.save;
    const BestScoreItem& m = *play.record;
    const SongMeta::Item& t = *play.track;
    const SongMeta::Chart& c = *play.chart;
    QueuedRewards& queued = TheQueuedRewards();
    StoryExplorationStorage exploration(save);
    TrackUnlockStorage tracks(save);
    DictStorage dict(save);
    const auto log = [](const std::string& line) { log::Info("{}", line); };

    const Chapter* chapter = FindChapter(save, t, services);
    const int dp = DataParticles(play.clear, static_cast<float>(m.score), static_cast<float>(c.level), m.flags);
    const int ex = Exploration(play.clear, static_cast<float>(m.score));
    // The last level's threshold is the chapter's ceiling; exploration beyond it is turned into
    // navi further down.
    const int cap = chapter == nullptr || chapter->rewardLevels.empty() ? 0 : chapter->rewardLevels.back().cumsumExplore;
    // A Chaotic play does not write its own coins or navi here. For the others navi starts as a
    // tenth of the exploration gain, and that value stands if the step ends before a chapter is
    // credited.
    if (c.difficulty != EDifficulty::Chaotic) {
        queued.coins = dp;
        queued.navi = ex / 10;
    }
    // The result screen's baseline goes with the chapter, so that an early end never shows a stale gain.
    queued.chapter = chapter == nullptr ? std::nullopt : std::optional(chapter->key);
    // Must be read before the new exploration is stored, or the result screen would have no gain
    // to show.
    queued.oldExploration = chapter == nullptr ? std::nullopt : std::optional(exploration.QueryExplore(chapter->key));
    if (services.userLog) {
        services.userLog("play", {m.chartAddress, std::to_string(m.score), std::to_string(m.decrypted),
                                  std::to_string(m.received), std::to_string(m.lost)});
    }

    // Any first play opens this track, cleared or not. The return skips exploration and quests, so
    // this play earns only the currencies already queued.
    if (t.address == "s/stormyrage" && !tracks.IsAnyDifficultyUnlocked(t.address)) {
        tracks.Unlock(t.address, kAllBaseDifficulties);
        GlobalStaticInfo::SpecialUnlockTrackList.push_back(t.address);
        return std::nullopt;
    }
    // Unlike the track above, this one opens only on a clear.
    if (play.clear && t.address == "s/wheelof4tune" && !tracks.IsAnyDifficultyUnlocked(t.address)) {
        tracks.Unlock(t.address, kAllBaseDifficulties);
        GlobalStaticInfo::SpecialUnlockTrackList.push_back(t.address);
        log("wheel of 4 tune 首次通关，全曲解锁成功");
        return std::nullopt;
    }

    // Each fragment belongs to one track and is taken once: its getter must still read 0 and the
    // play must have hit all the shown notes.
    if (!dict.FragmentLockTSL() && play.tslNotesShown) {
        struct Fragment {
            const char* track;
            int (DictStorage::*get)() const;
            void (DictStorage::*set)(int);
            const char* name;
        };
        static constexpr Fragment kFragments[] = {
            {"s/traxxendenza", &DictStorage::FragmentCollabA, &DictStorage::SetFragmentCollabA, "A"},
            {"s/slash", &DictStorage::FragmentCollabB, &DictStorage::SetFragmentCollabB, "B"},
            {"s/shinovazal", &DictStorage::FragmentCollabC, &DictStorage::SetFragmentCollabC, "C"},
        };
        for (const Fragment& fragment : kFragments) {
            if (t.address == fragment.track && play.tslAllHit && (dict.*fragment.get)() == 0) {
                (dict.*fragment.set)(1);
                GlobalStaticInfo::NeedToTrackListTop = true;
                log(std::string("Collected collaboration fragment ") + fragment.name);
            }
        }
    }

    // Reset first so that an earlier attempt does not linger. Afterwards 0 means no cleared
    // attempt, 1 a clear that failed the challenge and 2 a pass.
    GlobalStaticInfo::PupaClgSuc = 0;
    if (play.clear && t.address == "s/pupa") {
        const bool passed = m.flags > BestScoreItem::FLAG_CLR;
        GlobalStaticInfo::PupaClgSuc = passed ? 2 : 1;
        log(passed ? "PUPA FC,Challenge Pass" : "PUPA FC,Challenge Fail");
    }

    // Without a chapter there is no exploration to store, and the quest rules are not run either.
    if (chapter == nullptr) {
        CheckUnlockMassive(save, play);
        return std::nullopt;
    }

    const int e = exploration.QueryExplore(chapter->key);
    const int lv = ChapterLevel(*chapter, e);
    int newExp = e + ex;
    const RewardLevel* next = LevelAt(*chapter, lv);
    const RewardLevel* after = LevelAt(*chapter, lv + 1);

    // The boss song is on the map point just before the last killer point, which std::next reaches
    // because the iterator runs backwards. Only a clear of that song may pass the gate.
    if (next != nullptr && next->bossType == EBossType::Killer) {
        const auto& map = chapter->map;
        const auto killer = std::find_if(map.rbegin(), map.rend(), [](const POI& p) { return p.bossType == EBossType::Killer; });
        if (killer == map.rend() || std::next(killer) == map.rend()) {
            throw std::runtime_error("chapter " + chapter->key + " has no map point before its killer boss");
        }
        const std::string& bossSong = std::next(killer)->section.songAddr;
        if (t.address != bossSong || !play.clear) newExp = Clamp(newExp, 0, next->cumsumExplore - kKillerGateMargin);
    }

    // Has to come before the switch below, which reads the progress this play has just stored.
    if (!RunQuest(save, play, log)) CheckUnlockMassive(save, play);

    if (next != nullptr) {
        // Maps quest progress from 0 to 100 onto the boss level's own span, replacing the play's
        // normal gain. With threshold 12000, span 3000 and progress 40 the result is 9000 + 1200 =
        // 10200.
        const auto progressed = [&](int g) {
            return next->cumsumExplore - next->requiredExplore + next->requiredExplore * g / kQuestDone;
        };
        // The best of the three base difficulties counts, and a negative stored value counts as 0.
        const auto best = [&](int (DictStorage::*get)(int) const) {
            return std::max({0, (dict.*get)(0), (dict.*get)(1), (dict.*get)(2)});
        };
        switch (next->bossType) {
            case EBossType::SpecialNWAD: newExp = progressed(best(&DictStorage::GetNWADProgress)); break;
            case EBossType::SpecialCV: newExp = progressed(best(&DictStorage::GetCVProgress)); break;
            case EBossType::SpecialObs:
                newExp = dict.GetObsProgress() == 0 ? next->cumsumExplore : next->cumsumExplore - next->requiredExplore;
                break;
            default: break;
        }
        // With a boss next or right after, one play can complete the next level at most.
        if (next->bossType != EBossType::None || (after != nullptr && after->bossType != EBossType::None)) {
            newExp = Clamp(newExp, 0, next->cumsumExplore);
        }
    }

    const int k = ChapterLevel(*chapter, newExp);
    // Covers a play that crosses several levels and lands in a boss level: it stops where that
    // level begins. With thresholds 1000, 2000 and a boss at 5000 spanning 3000, going from 500 to
    // 3100 is cut to 2000.
    if (const RewardLevel* ahead = LevelAt(*chapter, k); ahead != nullptr && k != lv && ahead->bossType != EBossType::None) {
        newExp = Clamp(newExp, 0, ahead->cumsumExplore - ahead->requiredExplore);
    }
    // The gates and quest formulas above can give less than what was stored; this keeps
    // exploration from ever going down.
    newExp = std::max(newExp, e);
    // Only the surplus becomes navi, replacing the value queued earlier: 10250 against a ceiling
    // of 10000 stores 10000 and queues 25.
    if (newExp > cap) {
        queued.navi = (newExp - cap) / 10;
        newExp = cap;
    } else {
        queued.navi = 0;
    }
    exploration.UpsertExplore(chapter->key, newExp);
    if (services.userLog) services.userLog("exp", {chapter->key, std::to_string(newExp)});

    // Runs only when this play completed a boss level. A jump needs an unviewed section and either
    // a section reward or an NWAD or CV quest as the following level; otherwise the side-event
    // notice gets its turn.
    if (next != nullptr && next->bossType != EBossType::None && newExp >= next->cumsumExplore) {
        if (next->bossType == EBossType::SpecialObs) return std::nullopt;
        StoryUnlockStorage story(save);
        const bool unseen = !story.HasViewed(next->poiKey);
        const bool questAfter =
            after != nullptr && (after->bossType == EBossType::SpecialNWAD || after->bossType == EBossType::SpecialCV);
        if (unseen && (next->rewardType == ERewardType::StorySection || questAfter)) {
            const auto poi = std::find_if(chapter->map.begin(), chapter->map.end(),
                                          [&](const POI& p) { return p.section.key == next->poiKey; });
            if (poi == chapter->map.end()) {
                throw std::runtime_error("section " + next->poiKey + " is not on the map of " + chapter->key);
            }
            if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->selectedSection = poi->section.key;
            story.Unlock(poi->section.key);
            return StoryJump{.storyIndex = poi->section.key,
                             .storyTitle = services.sectionTitle ? services.sectionTitle(poi->section.key) : "",
                             .script = std::nullopt};
        }
    }

    // Checked last, so a chapter's own story takes precedence over the notice.
    const GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (info != nullptr && info->carnivalSignal == ECarnivalSignal::UnlockNotice) {
        return StoryJump{.storyIndex = "DM-3",
                         .storyTitle = "",
                         .script = services.takeCarnivalScript ? services.takeCarnivalScript() : std::string()};
    }
    return std::nullopt;
}

}  // namespace

std::optional<StoryJump> DoReward(const RewardPlay& play, const RewardServices& services) {
    if (!play.record || play.track == nullptr || play.chart == nullptr) {
        throw std::invalid_argument("a reward step needs the play record, its track and its chart");
    }
    // If a step throws, the upload below is not started.
    std::optional<StoryJump> jump = RewardSteps(play, services);
    if (services.sync != nullptr) services.sync->StartSync(false, 0, 0);
    return jump;
}

}  // namespace zv
