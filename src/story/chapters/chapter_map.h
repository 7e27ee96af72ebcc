// The chapter map scene's controller: the selected chapter's tiles on a scrolled map, the chapter header, the
// story and song panels, and the reward bar that brings the save in line with what exploration has earned.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "story/chapters/map_rules.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {
class Button;
class Image;
class Label;
class Object;
class Preferences;
class RectTransform;
class ScrollView;
struct SaveState;
class CheckRewardInvariance;
struct InvarianceActions;
}  // namespace zv

namespace zv::story {

class StoryRoad;
class StorySongPanel;

struct MapTile {
    TileState state;
    Ref<Object> object;
    Ref<Object> songRegion, storyLocked, storyUnlocked, songLocked, songUnlocked, isNew, cover, price;
    Ref<Image> noise;  // the boss noise over the cover, when the tile has one
    int unlockAnimations = 0;  // times the track half played its unlock
    float unlockGlow = 0.0f;
};

class StoryChapterMap : public ComponentOf<StoryChapterMap> {
public:
    SaveState* save = nullptr;
    StoryRoad* road = nullptr;
    Preferences* preferences = nullptr;
    CheckRewardInvariance* rewards = nullptr;
    // Whether the map's tutorial guide was read, and starting it; unconnected: no guide.
    std::function<bool()> guideRead;
    std::function<void()> startGuide;

    Ref<ScrollView> scrollView;
    Ref<RectTransform> contents;
    Ref<Object> storyPanel, songPanelObject, chapterButtons, rewardButton, helpButton, albumButton, sideView;
    Ref<Label> storyKey, storyTitle, storyIntroduction, chapterTitle, chapterNo, chapterSeries, rewardText;
    Ref<Label> albumTitle;
    Ref<Button> prevChapterButton, nextChapterButton;
    Ref<Image> rewardFill;
    Ref<StorySongPanel> songPanel;
    // The chapter's backdrop behind the tiles, which drifts over the chapter's move region as the map scrolls,
    // and on a side map the picture its tiles float over.
    Ref<Object> background, floater;

    // The panels: 0 the bare map, 1 the story panel, 2 the song panel.
    [[nodiscard]] int State() const { return state_; }
    void SetState(int state);
    [[nodiscard]] const std::vector<MapTile>& Tiles() const { return tiles_; }
    [[nodiscard]] const StorySection* StorySectionShown() const { return storySection_; }
    // The exploration the reward bar shows.
    [[nodiscard]] float BarExploration() const { return barExploration_; }
    [[nodiscard]] int RewardBarRuns() const { return rewardBarRuns_; }

    void ClickStory(int tile);
    void ClickSong(int tile);
    void DownBack() { SetState(0); }
    void ReadStory();
    void NextChapter();
    void PrevChapter();
    void ToAlbum();
    void OpenExploration();
    void UnlockAnim(int tile);
    // The scroll view moved (normalised position): the backdrop follows.
    void ScrollValueChange(glm::vec2 position);

    Routine RewardBarRoutine();
    Routine CheckReward();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Header();
    void BuildTilesOf(const Chapter& chapter);
    void RefreshStoryMarks(MapTile& tile);
    void ApplyTap(const TrackTap& tap, int tile);
    Routine Toll(std::vector<std::string> tracks, std::vector<std::string> skins);
    Routine AnimateBar(int from, int to);
    [[nodiscard]] std::optional<InvarianceActions> Check();

    const Chapter* chapter_ = nullptr;
    std::vector<MapTile> tiles_;
    const StorySection* storySection_ = nullptr;
    int state_ = 0;
    float barExploration_ = 0.0f;
    int rewardBarRuns_ = 0;
    bool guideTriggered_ = false;
    uint32_t noiseSeed_ = 0x9E3779B9u;
};

// The bar's fill for an exploration: the share of the reward level it stands in, and that level's number.
struct BarPosition {
    int level = 0;      // reward levels reached
    float fill = 0.0f;  // within the next level
};
[[nodiscard]] BarPosition BarAt(const Chapter& chapter, float exploration);

}  // namespace zv::story
