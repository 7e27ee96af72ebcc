// The stage-show timeline of the play scene: decides when the scene starts whether the track gets a show and
// which, makes that show's track events, and every frame follows the song clock and fires the show's cues when
// their song time comes. The shows themselves (shows.h) sit on the same object and reach the play screen's
// objects through this manager.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "play/play_mode_plugin.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv {
class Camera;
class GameControl;
class Image;
class Label;
class Object;
class SongClock;
namespace ui {
class ParticleController;
}
}  // namespace zv

namespace zv::shows {

class TrackEventController;

enum class Type { Normal = 0, Story = 1 };

struct TimePoint {
    std::string Name;
    float InvokeTime = 0.0f;
    Type _Type = Type::Normal;
    std::vector<std::function<void()>> Event;
    std::string Speaker;
    std::string Text;
    float ShowTime = 0.0f;
    float WaitTime = 0.0f;
    bool IsDown = false;
};

// Fires, in list order, every cue whose time has come and that has not fired yet; returns how many fired.
int FireDueCues(std::vector<TimePoint>& cues, float currentTime, const std::function<void(TimePoint&)>& fire);

// What decides the show of a play.
struct ShowSelectionInput {
    std::string address;
    std::optional<std::string> chapter;
    std::string fromScene;        // the scene the play was started from
    bool anyDifficultyUnlocked = true;
    bool w4tSpecialShowFlag = false;
    bool reappearance = false;
};
[[nodiscard]] TrackMark SelectShow(const ShowSelectionInput& input);
// The template of a show's track events; empty for none.
[[nodiscard]] const char* ControllerPathOf(TrackMark show);

class GameShowTimelineManager : public ComponentOf<GameShowTimelineManager>, public StageShowPort {
public:
    // Whether any difficulty of a track is unlocked (none: taken as unlocked).
    inline static std::function<bool(const std::string& address)> anyDifficultyUnlocked;
    // The chart view resources' special-show flag of the wheel-of-fortune track.
    inline static bool w4tSpecialShowFlag = false;
    // Runs after the cues of every frame: the scene's per-show upkeep (the background material of one show).
    std::function<void(GameShowTimelineManager&)> onFrame;
    // Runs before the selection: finds the play screen's objects, which the display builds before it.
    std::function<void(GameShowTimelineManager&)> onStart;
    // The track-event templates by resource path: fills a new controller; none runs the show without effects.
    std::function<void(const std::string& path, TrackEventController&)> curves;
    // The show's own layers, put away for a play without a show.
    std::vector<Ref<Object>> layers;

    // Clock.
    Ref<SongClock> enhancedAudioSource;
    float currentTime = 0.0f;
    TrackMark currentSong = TrackMark::None;
    Ref<Camera> mainCamera;
    Ref<GameControl> gameControl;

    // Play screen.
    std::vector<Ref<Object>> PauseButton;
    Ref<Label> Speaker, StoryText;
    std::vector<Ref<Object>> ObsLifeBarImage;
    Ref<Image> Phase2Image, Phase3Image;
    std::vector<Ref<Object>> Containers, Score, DiffInfo, LifeBarText, NormalLifeBar;
    Ref<Object> TrackName;
    std::vector<Ref<Object>> Frames;
    Ref<Object> CastObj;
    // Aby.
    Ref<Image> AbyZorvL, AbyZorvR, CenterMask, AbyHxBG, NormalBG;
    // W4t.
    Ref<Image> W4tCharacter1, W4tCharacter2, W4tCharacter3, W4tCharacter4, FullImage;
    // Cue lists.
    std::vector<TimePoint> ObservatoryShow, ZavarozizeShow, WheelOf4TuneShow, ZOZUVShow, LoxShow;
    // ZOZUV.
    Ref<Image> ZOZUV_BG;
    std::vector<Ref<Image>> ZOZUV_Stars, ZOZUV_Building_Lights;
    Ref<Image> ZOZUV_Building, ZOZUV_Building_Outline, ZOZUV_Railing, ZOZUV_Static_Leaf;
    Ref<Object> Effect_Frame;
    Ref<ui::ParticleController> ZOZUV_Particle_Leaf;
    // Lox.
    std::vector<Ref<Image>> Lox_Renders;
    Ref<ui::ParticleController> Lox_Particle;
    Ref<Image> Lox_BG, Lox_BG01, Lox_BGLightPoint, Lox_BGLight;
    std::vector<Ref<Image>> Lox_Stones;
    Ref<Image> Lox_Zorv, Lox_Vuderi;
    // Other.
    Ref<Label> DebugTimeText;
    bool PlnStart = true;

    // StageShowPort.
    [[nodiscard]] TrackMark CurrentSong() const override { return currentSong; }
    [[nodiscard]] float CurrentTime() const override { return currentTime; }

    // Makes the show's own images active.
    void SetObjActive(TrackMark type);
    // The selection, as when the scene starts (with the input read from the cross-scene state).
    void Select(const ShowSelectionInput& input);
    // One frame at song time `songTime`.
    void Follow(float songTime);
    [[nodiscard]] std::vector<TimePoint>* CuesOf(TrackMark show);
    [[nodiscard]] TrackEventController* Controller() const { return controller_.TryGet(); }
    // Hides the play screen for a show that takes the whole screen.
    void ClosePlayScreen();
    [[nodiscard]] const char* TypeName() const override { return "GameShowTimelineManager"; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    Ref<TrackEventController> controller_;
};

// Makes the timeline, its show components, their pictures and cue lists in the play scene.
void AttachStageShow(Object& showRoot, GameControl& game, Camera& camera, SongClock& clock);

}  // namespace zv::shows
