/*
 * Decides what a finished story changes and where the player goes next. EndStory first lets
 * ProgressRules and RecordSection write to the save, except for the DM- and SK- stories, then
 * picks the exit in a fixed order: the data-mining chain, a redirect in StoryHandOver::hijack, the
 * pupa question, and last the chapter map, with or without a hint. The rules may set the very
 * hijack that the exit then uses, so they have to run first. The title background, song selection
 * and sync go through the ports.
 */
#include "story/player/story_end.h"

#include "base/log.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "story/player/story_hand_over.h"

#include <algorithm>

namespace zv::story {

namespace {

constexpr const char* kEndingTrack = "s/onlyonelight";
constexpr int kEndingTrackMask = 3;
constexpr const char* kDiscountTrack = "s/zorvanelanoche";
constexpr int kDetected = 0;
constexpr int kTitleBackgroundAfter37 = 2;
constexpr int kTitleBackgroundAfter48 = 9;
constexpr int kLastDataMiningStory = 4;
constexpr int kPupaAccepted = 2;
constexpr int kPupaDeclined = 1;

bool StartsWith(const std::string& text, std::string_view prefix) { return text.starts_with(prefix); }

// None past the end or for a character that is not a digit; index 3 of 4-S1 gives 1.
std::optional<int> DigitAt(const std::string& key, std::size_t index) {
    if (index >= key.size() || key[index] < '0' || key[index] > '9') return std::nullopt;
    return key[index] - '0';
}

void ProgressRules(const std::string& key, bool firstView, SaveState& save, StoryEndPorts& ports) {
    StoryUnlockStorage sections(save);
    TrackUnlockStorage tracks(save);
    if (key == "2-6" && firstView) {
        tracks.Unlock(kEndingTrack, kEndingTrackMask);
        StoryHandOver::hijack = "Scenes/ED";
    }
    if (key == "3-7" && firstView) ports.SetTitleBackground(kTitleBackgroundAfter37);
    if (key == "4-8") {
        if (firstView) {
            sections.View("4-8");
            ports.SetTitleBackground(kTitleBackgroundAfter48);
            StoryHandOver::hijack = "Scenes/TapToStart";
        }
        // Not tied to the first view, so a repeated ending of 4-8 opens it too.
        sections.Unlock("4-S1");
    }
    // Finishing 4-S1 opens 4-S2. 4-S3 is left out, so it opens nothing here.
    if (StartsWith(key, "4-S") && key != "4-S3") {
        // One character: 4-S9 would open 4-S10.
        if (const auto d = DigitAt(key, 3)) {
            log::Info("{}", *d + 1);
            sections.Unlock("4-S" + std::to_string(*d + 1));
        } else {
            log::Warning("Story key {} has no section number; nothing is unlocked.", key);
        }
    }
    if (StartsWith(key, "P-") && firstView) {
        // Both keys have a digit at index 2, so the optional is filled: P-0 opens P-1 and P-1
        // opens P-2.
        if (key == "P-0" || key == "P-1") sections.Unlock("P-" + std::to_string(*DigitAt(key, 2) + 1));
        if (key == "P-2") sections.Unlock("P-1?");
    }
    if (key == "4-S4" && (!tracks.IsAnyDifficultyUnlocked(kDiscountTrack) || firstView)) {
        ports.SelectTrackAndChart(kDiscountTrack, kDetected);
        ports.SetRetryEnable();
    }
}

void RecordSection(const StoryEndInput& input, SaveState& save, StoryEndPorts& ports) {
    if (!input.selectedSection) {
        log::Error("Story {} ended with no section selected; its progress is not recorded.", input.storyKey);
        return;
    }
    const std::string& section = *input.selectedSection;
    // Leaves before the lookup, so the test section logs no error and changes nothing.
    if (section == "TEST") return;
    const auto holds = [&section](const Chapter* chapter) {
        return std::any_of(chapter->map.begin(), chapter->map.end(),
                           [&section](const POI& poi) { return poi.section.key == section; });
    };
    // If two chapters hold the section, the first in the list gets the exploration.
    const auto chapter = std::find_if(input.chapters.begin(), input.chapters.end(), holds);
    if (chapter == input.chapters.end()) {
        log::Error("Story section {} is on no chapter map; its progress is not recorded.", section);
        return;
    }
    StoryUnlockStorage(save).View(section);
    StoryExplorationStorage exploration(save);
    int explore = exploration.QueryExplore((*chapter)->key);
    // The chapter's later half starts at its second reward level.
    if (explore == 0 && input.storyKey == "4-1" && (*chapter)->rewardLevels.size() > 1) {
        // Only a chapter at 0 is lifted: with a second level at 30, explore goes from 0 to 30, but
        // a 5 stays 5.
        explore = (*chapter)->rewardLevels[1].requiredExplore;
    }
    exploration.UpsertExplore((*chapter)->key, explore);
    ports.StartQuietSync();
}

StoryExit NextDataMiningStory(StoryEndPorts& ports) {
    const auto read = ports.DataMiningRead();
    const auto endChain = [&] {
        StoryHandOver::AutoPlayDataMiningStory = false;
        // The chain's own redirect must not outlive it.
        StoryHandOver::hijack.reset();
    };
    // An empty read does not equal the number, so it falls through to the error below.
    if (read == kLastDataMiningStory) {
        endChain();
        ports.TakeOffDataMiningSeats();
        ports.EnterCarnivalAgain();
        return GoToScene{"Scenes/UI"};
    }
    const std::optional<std::string> script = read ? ports.DataMiningScript(*read) : std::nullopt;
    if (!read || *read < 1 || *read > kLastDataMiningStory || !script) {
        log::Error("The data-mining stories are not all there (story {}); back to the menu.", read.value_or(0));
        endChain();
        return GoToScene{"Scenes/Menu"};
    }
    // A read of 2 takes script 2, stores 3 and names the story DM-3; a read of 4 has already ended
    // the chain above.
    ports.SetDataMiningRead(*read + 1);
    StoryHandOver::StoryIndex = "DM-" + std::to_string(*read + 1);
    StoryHandOver::StoryTitle = "";
    StoryHandOver::Script = script;
    // EndStory tests the chain before the hijack, so this does not cut the chain short; it takes
    // effect if auto play is off by the time the story ends.
    StoryHandOver::hijack = "Scenes/Menu";
    return ReloadStory{};
}

}  // namespace

StoryExit EndStory(const StoryEndInput& input, SaveState& save, StoryEndPorts& ports) {
    const std::string& key = input.storyKey;
    // Must be read before the helpers below, since both can mark a section as viewed.
    const bool firstView = !StoryUnlockStorage(save).HasViewed(key);
    if (!StartsWith(key, "DM-") && !StartsWith(key, "SK-")) {
        ProgressRules(key, firstView, save, ports);
        RecordSection(input, save, ports);
    }
    ports.LogBehaviour("view", input.selectedSection && !input.selectedSection->empty() ? *input.selectedSection : key);

    if (StartsWith(key, "DM-") && StoryHandOver::AutoPlayDataMiningStory) return NextDataMiningStory(ports);
    if (StoryHandOver::hijack) {
        // Copied out before the reset, so a redirect serves one exit.
        GoToScene exit{*StoryHandOver::hijack};
        StoryHandOver::hijack.reset();
        return exit;
    }
    if (input.selectedSection == "P-1?" && StoryUnlockStorage(save).HasViewed("P-2")) return AskPupaChoice{};
    // The hint is left for 4-S4 ending while the discount track still has no unlocked difficulty;
    // other keys go straight to the map.
    if (key != "4-S4" || TrackUnlockStorage(save).IsAnyDifficultyUnlocked(kDiscountTrack)) {
        return GoToScene{kChapterMapScene};
    }
    return HintThenChapterMap{};
}

GoToScene LeaveUnreadStory() {
    if (StoryHandOver::StoryIndex.starts_with("DM-") && StoryHandOver::AutoPlayDataMiningStory) {
        StoryHandOver::AutoPlayDataMiningStory = false;
        StoryHandOver::hijack.reset();
        return GoToScene{"Scenes/Menu"};
    }
    if (StoryHandOver::hijack) {
        GoToScene exit{*StoryHandOver::hijack};
        StoryHandOver::hijack.reset();
        return exit;
    }
    return GoToScene{kChapterMapScene};
}

GoToScene AnswerPupaChoice(bool yes, SaveState& save) {
    // This branch leaves the save alone; only the refusal unlocks a section.
    if (yes) {
        GlobalStaticInfo::PupaClg = kPupaAccepted;
        log::Info("Select Pupa Challenge");
    } else {
        StoryUnlockStorage(save).Unlock("P-3");
        GlobalStaticInfo::PupaClg = kPupaDeclined;
        log::Info("Choose not to Challenge");
    }
    return GoToScene{kChapterMapScene};
}

}  // namespace zv::story
