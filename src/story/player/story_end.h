// What the end of a story decides: the progress its key earns, the "view" log, and the scene that comes next.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zv {
struct Chapter;
struct SaveState;
}  // namespace zv

namespace zv::story {

// The outside effects of the end rules; the story scene connects them, tests record them.
class StoryEndPorts {
public:
    virtual ~StoryEndPorts() = default;
    virtual void SetTitleBackground(int background) = 0;  // device preference "global_title_background"
    virtual void SelectTrackAndChart(const std::string& track, int difficulty) = 0;
    virtual void SetRetryEnable() = 0;  // the story song screen's retry flag
    virtual void StartQuietSync() = 0;  // no callback, no currency change
    virtual void LogBehaviour(const std::string& event, const std::string& parameter) = 0;
    // The data-mining chain's seats: "int/DM/read" and "string/DM-*".
    [[nodiscard]] virtual std::optional<int> DataMiningRead() = 0;
    virtual void SetDataMiningRead(int n) = 0;
    [[nodiscard]] virtual std::optional<std::string> DataMiningScript(int index) = 0;
    virtual void TakeOffDataMiningSeats() = 0;
    virtual void EnterCarnivalAgain() = 0;  // signal Reentrance and prepare the carnival song list
};

struct GoToScene { std::string scene; };
// The next data-mining story in a fresh story scene.
struct ReloadStory {};
// The butterfly chapter's two-choice question; the answer goes through AnswerPupaChoice.
struct AskPupaChoice {};
// A one-button hint ("dialog_title_hint", "dialog_body_data_mining_discount") whose OK goes to the chapter map.
struct HintThenChapterMap {};
using StoryExit = std::variant<GoToScene, ReloadStory, AskPupaChoice, HintThenChapterMap>;

struct StoryEndInput {
    std::string storyKey;
    std::optional<std::string> selectedSection;  // the section's key, when a section is selected
    std::vector<const Chapter*> chapters;         // main chapters first
};

// The chapter map, where most stories lead.
inline constexpr const char* kChapterMapScene = "Scenes/StoryChapter";

// Applies the end rules to the save and the hand-over, and says where to go. A map story with no section, or a
// section on no chapter map, is logged as an error and records nothing, and the player still leaves.
[[nodiscard]] StoryExit EndStory(const StoryEndInput& input, SaveState& save, StoryEndPorts& ports);
// Where a story whose script cannot be read leads: its redirect, or the chapter map; a data-mining chain ends in
// the menu. Nothing is marked viewed.
[[nodiscard]] GoToScene LeaveUnreadStory();
// Yes: the challenge is taken (PupaClg 2). No: "P-3" opens (PupaClg 1). Both lead to the chapter map.
[[nodiscard]] GoToScene AnswerPupaChoice(bool yes, SaveState& save);

}  // namespace zv::story
