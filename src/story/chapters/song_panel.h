// The chapter map's song panel: the track of a tapped tile with one tab per difficulty, and its start button. A
// track whose story is unlocked and unread shows the story first; the map then launches the play by itself, as it
// does for a retry from the pause panel.
#pragma once

#include "content/catalogue/song_meta.h"
#include "content/catalogue/story_meta.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/widgets/difficulty_item.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace zv {
class Label;
class Image;
class Button;
class Object;
struct SaveState;
}  // namespace zv

namespace zv::story {

class StoryRoad;

struct SongPanelTab {
    kit::DifficultyItemControl::State state = kit::DifficultyItemControl::State::Disabled;
    std::string level;
    bool plus = false;
};

struct SongPanelView {
    std::string title, musician, bpm, comments;
    std::array<SongPanelTab, 5> tabs;
    bool startInteractable = false;
    std::string score = "0000000";
    std::optional<int> grade;  // the grade index of the best score
};

[[nodiscard]] SongPanelView ViewOf(const SongMeta::Item& track, EDifficulty active, SaveState& save);
// The section whose story should be read before this track is played: unlocked, unread and not "4-7".
[[nodiscard]] const StorySection* UnlockedButUnviewedStoryForTrack(const std::string& trackAddr, SaveState& save);

class StorySongPanel : public ComponentOf<StorySongPanel> {
public:
    inline static EDifficulty ActiveDifficulty = EDifficulty::Detected;

    SaveState* save = nullptr;
    StoryRoad* road = nullptr;
    Ref<Label> titleText, musicianText, bpmText, commentsText, scoreText, gradeText;
    Ref<Object> cover;
    std::array<Ref<kit::DifficultyItemControl>, 5> tabs;
    Ref<zv::Button> startButton;
    // Called with the panel's track and difficulty once a play is on its way.
    std::function<void()> launched;

    void ShowTrack(const std::string& address);
    void DifficultyClick(int difficulty);
    void StartClick();
    void Refresh();
    [[nodiscard]] const SongMeta::Item* Selected() const { return selected_; }
    [[nodiscard]] bool Started() const { return started_; }

    void Start() override;

private:
    const SongMeta::Item* selected_ = nullptr;
    bool started_ = false;
};

}  // namespace zv::story
