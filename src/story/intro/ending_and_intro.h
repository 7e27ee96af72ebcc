// The first-run intro over a live play of the intro song, with its skip button and its shattering end into the
// title screen; and the ending scene that plays the ending video.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "story/setpieces/video_port.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {
class Button;
class GameControl;
class Label;
class Object;
class Preferences;
}  // namespace zv

namespace zv::story {

class StoryRoad;

// "Scenes/ED".
class EDScene : public ComponentOf<EDScene> {
public:
    // Seconds after the load with no playback before the back button comes up.
    static constexpr float kStartWait = 3.0f;
    VideoPort* video = nullptr;
    StoryRoad* road = nullptr;
    Preferences* preferences = nullptr;
    Ref<Object> buttonObject;
    int state = 0;  // 0 waiting for playback, 1 playing, 2 finished

    void Back();
    void Start() override;
    void Update() override;

private:
    bool loaded_ = false;
    float sinceLoad_ = 0;
};

// "Scenes/Intro": drives the play of the intro song that is loaded under it.
class IntroDevice : public ComponentOf<IntroDevice> {
public:
    struct Step {
        float time;
        std::function<void(IntroDevice&)> action;
    };
    StoryRoad* road = nullptr;
    Preferences* preferences = nullptr;
    Ref<Label> hopeText, hintText, skipButtonText;
    Ref<zv::Button> skipButton;
    Ref<Object> noiseCanvas, whiteWall, blackWall;
    std::vector<Step> timeline;
    float lifeBarManaged = 1;
    float gravTime = 3, gravLow = 0.1f, whiteWallEnterTime = 1, waitTime = 1, whiteTime = 1;
    inline static bool IntroDoneThisPlay = false;
    inline static bool HasBeenIntoTutorial = false;

    // Operations of the timeline.
    void StartGameplay();
    void PauseGameplay();
    void UnpauseGameplay();
    void SetNoiseEnabled(bool on);
    void TutorialTap();
    void ShowHint(const std::string& key);
    void Cleanup(float time);
    void HopeTextAnimStart(float time);
    void IntroEnd();
    void OnSkip();
    [[nodiscard]] bool Ending() const { return ending_; }
    [[nodiscard]] float SkipTextAlpha() const { return skipAlpha_; }
    // The play the intro drives, found once its scene is loaded.
    GameControl* game = nullptr;

    void Start() override;
    void Update() override;

private:
    Routine Prepare();
    Routine SkipButton();
    Routine EndingRoutine();
    float timelineTime_ = -1;
    std::size_t nextStep_ = 0;
    bool ending_ = false;
    float skipAlpha_ = 0;
    float cleanup_ = -1, cleanupTime_ = 1;
    float hope_ = -1, hopeTime_ = 1;
};

}  // namespace zv::story
