// The reward step of a normal play: the currencies it queues for the result screen, the exploration it adds to a
// story chapter through its reward levels and boss gates, the tracks with rules of their own (first-play unlocks,
// fragments, the Pupa challenge, four quests), and the story section it may send the player into. It ends with a
// save upload in every case.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue/song_meta.h"
#include "core/save/best_score.h"

namespace zv {

struct SaveState;
struct Chapter;
class ProgressSyncPort;

// What the result screen pays out and shows; it waits here until paid or overwritten by the next play.
struct QueuedRewards {
    int coins = 0;
    int navi = 0;
    std::optional<std::string> chapter;  // key of the chapter the play counted for
    std::optional<int> oldExploration;   // that chapter's exploration before the play
};
[[nodiscard]] QueuedRewards& TheQueuedRewards();

// A story scene to open instead of the result screen.
struct StoryJump {
    std::string storyIndex;
    std::string storyTitle;
    std::optional<std::string> script;  // handed over whole, for the side-event story
    std::string returnScene = "Scenes/UI";  // empty: the story's own end rules choose
};

struct RewardPlay {
    BestScoreRecord record;
    const SongMeta::Item* track = nullptr;
    const SongMeta::Chart* chart = nullptr;
    bool clear = false;
    int specialCVDec = 0;  // special notes decrypted
    int specialCVAll = 0;  // special notes in the chart
    bool tslNotesShown = false;
    bool tslAllHit = false;
};

struct RewardServices {
    SaveState* save = nullptr;
    ProgressSyncPort* sync = nullptr;
    // The album id that side chapters name for a source album product; none when it has none.
    std::function<std::optional<std::string>(int product)> albumIdOf;
    // The translated title of a section.
    std::function<std::string(const std::string& sectionKey)> sectionTitle;
    // The side-event notice's story script, taken from its hand-over seat "string/DM-3" (which it leaves).
    std::function<std::string()> takeCarnivalScript;
    // The behaviour log.
    std::function<void(const std::string& act, const std::vector<std::string>& params)> userLog;
};

// Runs the step; a story jump means the caller opens that story and loads nothing itself.
std::optional<StoryJump> DoReward(const RewardPlay& play, const RewardServices& services);

// Invaded 980,000 or better on an unlocked track opens its Massive chart.
void CheckUnlockMassive(SaveState& save, const RewardPlay& play);

// Reward levels of the chapter that `exploration` reaches.
[[nodiscard]] int ChapterLevel(const Chapter& chapter, int exploration);

}  // namespace zv
