// The prepare panel of "Scenes/UI": it shows the chosen track and chart, plays the intro video of a few special
// tracks, loads the song and the chart, parses the chart, sets the play's life rule, leaves chart and song for the
// play scene and launches it behind a blackout. A load that fails shows an error and returns to the song list.
#pragma once

#include "engine/assets/assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>

namespace zv {
class Animator;
class World;
class Image;
class Label;
class Object;
class RawImage;
class VideoSurface;
struct ClipEvent;
enum class LifeTypeEnum;
namespace kit {
class CoverArt;
class PanelShape;
}  // namespace kit
namespace ui {
class UIManager;
}
}  // namespace zv

namespace zv::front {

// The life rule of a play: `progress` is the chart difficulty's NWAD or CV progress of the track where it has one.
struct LifeRuleInputs {
    std::string track;
    int nwadProgress = 0;
    int cvProgress = 0;
    bool dddLineChallenge = false;
    bool invertedParadiseChallenge = false;
};
struct LifeRule {
    LifeTypeEnum type;
    bool setsSuddenDeath = false;  // the special-track sudden death is written for this track
    bool suddenDeath = false;
};
[[nodiscard]] LifeRule LifeRuleFor(const LifeRuleInputs& in);
// The wait before the panel leaves: 0.1 s at least, topping the elapsed time up to `waitTimeLB`.
[[nodiscard]] double TopUpWait(double waitTimeLB, double elapsed);

class PrepareController : public Component {
public:
    Ref<Label> difficultyText, levelText, illustrator, levelDesigner, title, composer;
    Ref<kit::PanelShape> difficultyBack;
    Ref<kit::CoverArt> coverArt;
    Ref<Image> cover;
    Ref<Animator> animator;
    Ref<ui::UIManager> uiManager;
    Ref<VideoSurface> video;
    Ref<Object> videoObject;
    float waitTimeLB = 0.5f;
    bool NeedCheck = false;

    // Animation events.
    void VideoFirstShow();
    void AniOutAfterCheck();
    void LoadVideo();
    void TrackMetaAfterLoad();
    void VideoOver();

    // The event mode's way into the play once its first ready signal is on: it stops listening to the signal
    // (when it was listening through `ListenForEventReady`), clears the signal and loads the play scene.
    void QEBEnterGameScene(bool value);
    void ListenForEventReady();

    [[nodiscard]] bool Loading() const { return loading_; }
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] const char* TypeName() const override { return "PrepareController"; }

    // The launch the blackout runs once the screen is black: the panels go, then the play scene loads.
    static Routine Launch(World& world, Ref<ui::UIManager> manager);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    Routine Load();
    Routine LoadVideoRoutine(std::string key);
    Routine WatchVideo();
    Routine Fail(std::string what);
    Routine ShowCover();
    void StartLoad();

    bool loading_ = false;
    bool failed_ = false;
    bool videoListening_ = false;
    int qebToken_ = 0;  // the listening to the event mode's ready signal; 0: not listening
    BytesHandle videoHandle_;
    SpriteHandle coverHandle_;
};

}  // namespace zv::front
