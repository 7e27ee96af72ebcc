/*
 * Works out from the catalogue and the save whether a chapter is open, how complete it is and
 * which scene entering it leads to. Nothing is cached here, so a new unlock shows at the next
 * call. EnterChapter carries its choice over through SelectChapter and, for a first story,
 * PrepareStory, so both come before GoTo. GoToNeighbourMainChapter instead leaves a preference and
 * a static flag, which the selection scene reads when it starts.
 */
#include "story/chapters/chapter_rules.h"

#include "base/log.h"
#include "base/text_format.h"
#include "content/catalogue/song_meta.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/preferences.h"
#include "progress/reward_reconciliation.h"
#include "story/chapters/story_road.h"
#include "story/player/story_hand_over.h"

#include <algorithm>
#include <cstdio>

namespace zv::story {

bool IsSideChapter(const Chapter& chapter) {
    const int type = static_cast<int>(chapter.unlockChapterRequirementType);
    return type == kRequirementSide || type == kRequirementSideWithScripter;
}

bool IsChapterUnlocked(const std::string& chapterKey, SaveState& save) {
    const Chapter& chapter = StoryMeta::GetAnyChapter(chapterKey);
    if (chapter.key == kButterflyChapter) return TrackUnlockStorage(save).IsAnyDifficultyUnlocked("s/pupa");
    StoryUnlockStorage story(save);
    // An empty map gives false, so such a chapter stays closed.
    return std::any_of(chapter.map.begin(), chapter.map.end(),
                       [&](const POI& poi) { return story.IsUnlocked(poi.section.key); });
}

std::string UnlockWayString(const Chapter& chapter, StoryRoad& road) {
    const int type = static_cast<int>(chapter.unlockChapterRequirementType);
    // Side chapters carry 5 or 6 here, so the upper bound drops them along with values below 1.
    if (type < 1 || type > 4) return "";
    return FormatText(road.Text("unlock_after_read_story"), CheckRewardInvariance::UnlockDependentSection(chapter.key));
}

CompleteInfo CompletionOf(const Chapter& chapter, bool butterflyEntry, SaveState& save) {
    CompleteInfo info;
    std::vector<std::string> tracks;
    if (SongMeta::CommonInstance()) {
        for (const SongMeta::Item& item : SongMeta::AllMeta()) {
            const bool storyAlbum = item.trackType == TrackType::FreeMainStoryAlbum ||
                                    item.trackType == TrackType::PaidMainStoryAlbum;
            // The chapter key is the second type parameter, so the size test has to come before
            // the index.
            if (storyAlbum && item.typeParams.size() > 1 && item.typeParams[1] == chapter.key) {
                tracks.push_back(item.address);
            }
        }
    }
    info.trackTotalCount = static_cast<int>(tracks.size());
    for (const auto& item : TrackUnlockStorage(save).GetAll()) {
        if (std::find(tracks.begin(), tracks.end(), item.Id) != tracks.end()) ++info.trackCount;
    }
    info.storyTotalCount = static_cast<int>(chapter.map.size());
    for (const auto& item : StoryUnlockStorage(save).GetAll()) {
        if (std::any_of(chapter.map.begin(), chapter.map.end(),
                        [&](const POI& poi) { return poi.section.key == item.Id; })) {
            ++info.storyCount;
        }
    }
    // The butterfly entry is measured in sections instead of exploration: 3 of its 4 sections
    // unlocked reads as 75.0%.
    if (butterflyEntry) {
        info.completeExp = info.storyTotalCount;
        info.currentExp = info.storyCount;
    } else {
        for (const RewardLevel& level : chapter.rewardLevels) {
            if (level.rewardType == ERewardType::StorySection || level.rewardType == ERewardType::Skin) {
                // Overwritten on each match, so the last story or skin level sets the goal. With a
                // skin at 10, a section at 40 and some other reward at 60, the goal is 40. Without
                // a match it stays 0, which PercentText shows as "-".
                info.completeExp = level.cumsumExplore;
            }
        }
        info.currentExp = StoryExplorationStorage(save).QueryExplore(chapter.key);
    }
    return info;
}

std::string PercentText(int currentExp, int completeExp) {
    if (completeExp <= 0) return "-";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", currentExp * 100.0 / completeExp);
    const std::string p = buffer;
    // The last two characters are the point and its decimal: 43 of 75 gives "57.3", split into
    // "57" and ".3".
    return "<size=75>" + p.substr(0, p.size() - 2) + "</size>" + p.substr(p.size() - 2) + "%";
}

bool EnterChapter(const std::string& chapterKey, SaveState& save, Preferences* preferences, StoryRoad& road) {
    if (!IsChapterUnlocked(chapterKey, save)) return false;
    const Chapter& chapter = StoryMeta::GetAnyChapter(chapterKey);
    if (preferences) preferences->SetString(kLastChapterPreference, chapterKey);
    road.ButtonSound();
    RewardBarMemory::oldExploration.reset();
    SelectChapter(&chapter);
    // At reward level 0 the player goes to the first section instead of the map. The empty test
    // also guards front() below.
    if (StoryExplorationStorage(save).QueryLevel(chapterKey) != 0 || chapterKey == kButterflyChapter ||
        chapter.map.empty()) {
        road.GoTo("Scenes/StoryChapter");
        return true;
    }
    PrepareStory(chapter.map.front().section, road);
    road.GoTo("Scenes/Story");
    return true;
}

const Chapter* NeighbourMainChapter(const Chapter& from, int direction, SaveState& save) {
    const std::vector<Chapter>& mains = StoryMeta::AllMainChapters();
    int me = -1;
    for (int i = 0; i < static_cast<int>(mains.size()); ++i) {
        if (mains[i].key == from.key) me = i;
    }
    if (me < 0) return nullptr;
    StoryUnlockStorage story(save);
    // Closed chapters are stepped over, not stopped at: from index 1 with 2 closed and 3 open,
    // direction +1 returns 3. The direction must not be 0, or the index would never move.
    for (int i = me + direction; i >= 0 && i < static_cast<int>(mains.size()); i += direction) {
        if (!mains[i].map.empty() && story.IsUnlocked(mains[i].map.front().section.key)) return &mains[i];
    }
    return nullptr;
}

bool GoToNeighbourMainChapter(int direction, SaveState& save, Preferences* preferences, StoryRoad& road) {
    const Chapter* from = SelectedChapter();
    const Chapter* to = from ? NeighbourMainChapter(*from, direction, save) : nullptr;
    if (to == nullptr) return false;
    if (preferences) preferences->SetString(kLastChapterPreference, to->key);
    ChapterSelection::AutoEnterStoryChapter = true;
    road.GoTo("Scenes/StoryChapterSelect");
    return true;
}

}  // namespace zv::story
