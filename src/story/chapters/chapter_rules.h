// The rules of the story chapters that several screens share: which chapter is open, its lock text and
// completion, entering one (its map, or straight into its first story), and the neighbouring main chapter.
#pragma once

#include "content/catalogue/story_meta.h"

#include <optional>
#include <string>

namespace zv {
struct SaveState;
class Preferences;
}  // namespace zv

namespace zv::story {

class StoryRoad;

inline constexpr int kRequirementSide = 5;
inline constexpr int kRequirementSideWithScripter = 6;
inline constexpr const char* kButterflyChapter = "relic_butterfly";
inline constexpr const char* kLastChapterPreference = "pref_last_sel_chapter";

[[nodiscard]] bool IsSideChapter(const Chapter& chapter);

// The butterfly chapter opens with its track; every other chapter with any section of its map.
[[nodiscard]] bool IsChapterUnlocked(const std::string& chapterKey, SaveState& save);
// "" for chapters without a requirement and for side chapters.
[[nodiscard]] std::string UnlockWayString(const Chapter& chapter, StoryRoad& road);

struct CompleteInfo {
    int storyCount = 0;
    int storyTotalCount = 0;
    int trackCount = 0;
    int trackTotalCount = 0;
    int completeExp = 0;
    int currentExp = 0;
};
[[nodiscard]] CompleteInfo CompletionOf(const Chapter& chapter, bool butterflyEntry, SaveState& save);
// "<size=75>57</size>.3%" for 57.3 (one decimal).
[[nodiscard]] std::string PercentText(int currentExp, int completeExp);

// The chapter statics of the selection scene.
struct ChapterSelection {
    inline static std::string InitStoryChapterKey = "prelude";
    inline static bool AutoEnterStoryChapter = false;
};

// The exploration value last shown on a chapter reward bar; entering a chapter clears it.
struct RewardBarMemory {
    inline static std::optional<int> oldExploration;
};

// Enters a chapter that is open: its map once a reward level is reached (always for the butterfly chapter), else
// its first story. A closed chapter is not entered. Returns whether it was.
bool EnterChapter(const std::string& chapterKey, SaveState& save, Preferences* preferences, StoryRoad& road);

// The next or previous main chapter whose first section is open; none when there is none.
[[nodiscard]] const Chapter* NeighbourMainChapter(const Chapter& from, int direction, SaveState& save);
// Jumps there through the selection scene, which enters it at once. Returns whether there was one.
bool GoToNeighbourMainChapter(int direction, SaveState& save, Preferences* preferences, StoryRoad& road);

}  // namespace zv::story
