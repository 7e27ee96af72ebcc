// The first-run intro over a live play of the intro song, with its skip button and its shattering end into the
// title screen; and the ending scene that plays the ending video.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "story/setpieces/video_port.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv {
class Button;
class GameControl;
class Image;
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
    // One piece of the black wall, broken out by a projectile and flying at the camera.
    struct Shard {
        Ref<Object> object;
        glm::vec2 at{0};      // canvas units from the centre
        glm::vec2 drift{0};   // canvas units a second
        float spin = 0;       // degrees a second
        float age = 0;        // scaled seconds since it broke; below 0 still in the wall
    };
    StoryRoad* road = nullptr;
    Preferences* preferences = nullptr;
    Ref<Label> hopeText, hintText, skipButtonText;
    Ref<zv::Button> skipButton;
    Ref<Object> noiseCanvas, blackCanvas, blackWall, whiteWallBack, whiteWallFront, shaker;
    Ref<Image> whiteWallFrontLayerGaussian, whiteWallFrontLayerConst;
    std::vector<Shard> shards;  // the wall's pieces, in a grid, as the scene made them
    std::vector<Step> timeline;
    float lifeBarManaged = 1;
    float gravTime = 3, shakePeak = 0.9f, gravLow = 0.1f, whiteWallEnterTime = 1, whiteWallExitTime = 0.5f;
    float waitTime = 1, whiteTime = 1;
    int velo1 = 9, velo2 = 8;
    inline static bool IntroDoneThisPlay = false;
    inline static bool HasBeenIntoTutorial = false;

    // Operations of the timeline.
    void StartGameplay();
    void PauseGameplay();
    void UnpauseGameplay();
    void SetGameplaySceneEnabled(bool enable);
    void SetNoiseEnabled(bool on);
    void EnableProgress();
    // Loads a song by content address; once loaded it is the running play's song, and every later chart switch's.
    void ChangeAudio(const std::string& address);
    // A new chart in a fresh play under the intro, the song from its start.
    void SwitchChart(const std::string& address);
    // The same for the lesson: slower scroll, the tutorial raised.
    void SwitchChartFar(const std::string& address);
    void SetTutorialChartMultiSpeed(float hiSpeed);
    void RevertTutorialChartMultiSpeed();
    void TutorialTap();
    void ShowHint(const std::string& key);
    void Cleanup(float time);
    void FinalizeCleanup();
    void HopeTextAnimStart(float time);
    void IntroEnd();
    void OnSkip();
    [[nodiscard]] bool Ending() const { return ending_; }
    [[nodiscard]] float SkipTextAlpha() const { return skipAlpha_; }
    [[nodiscard]] int Switches() const { return switches_; }
    [[nodiscard]] const audio::ClipPtr& Song() const { return song_; }
    [[nodiscard]] int BrokenShards() const;
    // The play the intro drives, found once its scene is loaded.
    GameControl* game = nullptr;

    void Start() override;
    void Update() override;

private:
    Routine Prepare();
    Routine SkipButton();
    Routine Switch(std::string address, bool far);
    Routine LoadSong(std::string address);
    Routine EnterPlay();
    Routine EndingRoutine();
    Routine Debris();
    void BreakShardAt(glm::vec2 at);
    void MoveShards(float dt);
    void Shake(float amount);
    float timelineTime_ = -1;
    std::size_t nextStep_ = 0;
    bool ending_ = false;
    bool switching_ = false;
    int switches_ = 0;
    float skipAlpha_ = 0;
    float cleanup_ = -1, cleanupTime_ = 1;
    float hope_ = -1, hopeTime_ = 1;
    float oldHiSpeed_ = 0.7f;
    float pendingHiSpeed_ = -1;  // the scroll a fresh play takes, or none
    int songLoads_ = 0;  // songs asked for and still loading; a chart switch waits for them
    audio::ClipPtr song_;
    uint32_t seed_ = 1;
};

}  // namespace zv::story
