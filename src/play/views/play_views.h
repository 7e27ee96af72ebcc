// Joins the note field, its hit sounds and its spectrum to the play scene: made once by the scene's layout with
// the controller, the moving camera and the judge, it sets the field up over the controller's chart when the
// play starts, hears every judging the judge makes, and fires the hit sounds after the judge has pumped.
#pragma once

#include "engine/scene/component.h"

#include <memory>


namespace zv {

class Camera;
class GameControl;
class JudgeSystemWrap;
class PFBAnalyzer;
namespace audio {
class SpectrumTap;
}
class PlayField;
class Scene;
class SEPlayer;

class PlayViews : public ComponentOf<PlayViews> {
public:
    PlayViews();
    ~PlayViews() override;

    Ref<GameControl> gameControl;
    Ref<Camera> camera;
    Ref<JudgeSystemWrap> judge;
    // Whether the chart's components are started here, which places every view; a controller that starts them
    // itself clears it.
    bool startChart = true;

    [[nodiscard]] PlayField* Field() { return field_; }
    [[nodiscard]] SEPlayer* HitSounds() { return hitSounds_.get(); }

    // Late, after the judge: the hit sounds booked in this frame's judging sound now.
    static constexpr int kOrder = 100;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroyed() override;

private:
    class Stopwatch;
    PlayField* field_ = nullptr;
    std::unique_ptr<Stopwatch> stopwatch_;  // before the player, which reads it until its end
    std::unique_ptr<SEPlayer> hitSounds_;
    std::shared_ptr<PFBAnalyzer> spectrum_;
    std::shared_ptr<audio::SpectrumTap> meter_;
    bool startedChart_ = false;
};

// Adds the views to a play scene built around these three.
void AttachPlayViews(Scene& scene, GameControl& control, Camera& camera, JudgeSystemWrap& judge);

}  // namespace zv
