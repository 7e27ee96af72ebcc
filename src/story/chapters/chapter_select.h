// The chapter selection scene's controller: one page per chapter, flown between with the side buttons or the logo
// strip, the chosen chapter's title, summary and completion, and the entry into it.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "story/chapters/chapter_rules.h"

#include <array>
#include <string>
#include <vector>

namespace zv {
class Button;
class Label;
class Object;
class Preferences;
struct SaveState;
class CheckRewardInvariance;
}  // namespace zv

namespace zv::story {

class StoryRoad;

struct ChapterEntry {
    std::string fullName;  // "PUPA" marks the butterfly chapter's entry
    std::string chapterKey;
    std::string title, summary;  // localised when the scene opens
    bool isUnlocked = false;
    CompleteInfo completeInfo;
    Ref<Object> page, lock;
    Ref<Object> background;  // under the backgrounds' parent, which moves at a fraction of the pages' speed
    Ref<Label> lockText;
};

class StoryChapterSelector : public ComponentOf<StoryChapterSelector> {
public:
    static constexpr float kWidth = 2560.0f;
    static constexpr float kFlySpeed = 2.2f;
    static constexpr float kDragHalfway = 0.1f;
    static constexpr float kBackgroundSpeed = 0.2f;
    static constexpr float kLightDuration = 0.7f;
    static constexpr float kLightInset = 720.53f;  // half the page height: a closed light

    SaveState* save = nullptr;
    StoryRoad* road = nullptr;
    Preferences* preferences = nullptr;
    CheckRewardInvariance* rewards = nullptr;
    Ref<Object> pages;  // the pages' parent, moved as a whole
    Ref<Object> backgrounds;  // the backgrounds' parent
    // The two light beams at the page edges that sweep open and fade when a flight starts.
    std::array<Ref<Object>, 2> lights;
    Ref<Object> chapterFullLogo;  // the shown chapter's logo; its loader is pointed at the chapter
    Ref<Label> titleText, summaryText, progressText, unlockedStoryText, unlockedTrackText;
    Ref<Object> trackUnlockModule;
    std::vector<Ref<Label>> logos;  // the strip's chips, brightest for the chapter shown
    Ref<zv::Button> enterButton;

    // Makes the entries: every main chapter, then the butterfly chapter once its track is open.
    void MakeEntries();
    [[nodiscard]] std::vector<ChapterEntry>& Entries() { return entries_; }
    [[nodiscard]] int CurrentIndex() const { return current_; }
    [[nodiscard]] bool Flying() const { return flying_; }
    [[nodiscard]] float LightTime() const { return lightTime_; }
    [[nodiscard]] float PagesX() const { return frontX_; }

    void Enter();
    void PressLeftButton() { Fly(-1); }
    void PressRightButton() { Fly(+1); }
    // The logo strip: flies towards the entry, clamped to the list.
    void FlyTo(int index);
    // A swipe over the pages, in canvas units: the pages follow it, and past a tenth of a page the next one
    // flies in; a shorter one springs back.
    void Drag(float dx);
    void EndDrag();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Fly(int delta);
    void Layout();
    void StaticView();
    void PageAlphas();
    void Lights(float dt);

    std::vector<ChapterEntry> entries_;
    int current_ = 0;
    bool flying_ = false;
    float flyProgress_ = 0;
    float startFlyX_ = 0;
    float frontX_ = 0;
    int indexDelta_ = 0;
    bool layoutOrdered_ = false;
    float lightTime_ = -1;
    int logoShown_ = -1;
};

}  // namespace zv::story
