// The play's field as one component: it makes the view resources and becomes the chart's view port, sets the
// camera from the play settings, and each frame stands the camera at the draw time's depth, culls, steps the
// snakes, shines and effects. The play controller gives it the draw time; the judge's events reach it through
// OnJudged. Scenes place it beside the field camera.
#pragma once

#include "engine/scene/component.h"
#include "play/effects/judgement_effects.h"
#include "play/judge/judge_result.h"
#include "play/views/field_background.h"
#include "play/views/judge_line_shine.h"
#include "play/views/special_note_switches.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace zv {

class Camera;
class Chart;
class ChartViewResources;
class NoteEvent;
class NoteField;
class SEPlayer;
class PFBAnalyzer;
namespace audio {
class SpectrumTap;
}

struct PlayFieldOptions {
    int noteColorStyle = 2;
    int noteEffectStyle = 0;
    float noteSizeEdge = 1.2f;   // the play's edge note size
    float noteSizeSpace = 1.1f;  // the play's space note size
    float farPlane = 90.0f;      // the appear distance
    float fogStart = 60.0f;
    float fogEnd = 85.0f;
    bool wide = true;
    float fieldOfView = 90.0f;
    // The space notes' guides, from the stored settings over the scroll speed: how long a hint line shows
    // before its note and at what size it starts, and how long the note's own approach shading runs.
    float hintDuration = 1.0f;
    float hintInitSize = 1.4f;
    float spaceAlphaDuration = 1.0f / 0.7f;
    double clipSeconds = 0.0;
    SpecialNoteSwitches switches;
    SEPlayer* hitSounds = nullptr;
    const PFBAnalyzer* spectrum = nullptr;
    audio::SpectrumTap* meter = nullptr;  // the meter spectra's readings, when set
    // The scene's own camera, which something else moves (the frame's centre then stands where it looks);
    // none: the field makes a camera on its object and stands it at the draw time's depth itself.
    Camera* camera = nullptr;
};

struct JudgeEvents;

class PlayField : public ComponentOf<PlayField> {
public:
    PlayField();
    ~PlayField() override;

    // Makes the resources, the camera's settings and the field renderer, and becomes the chart's view port; the
    // caller then starts the chart's component system, which places every view here. The field holds the chart
    // only weakly: either may go first, and a chart that outlives the field is left without a port.
    void Setup(const std::shared_ptr<Chart>& chart, const PlayFieldOptions& options);

    // One frame at `drawTime` (seconds of the draw clock), `dt` seconds after the last. Runs by itself in the
    // late phase when `drawClock` is set (after the camera moved, before drawing).
    void Step(float drawTime, float dt, bool songPlaying);
    std::function<float()> drawClock;
    std::function<bool()> songPlaying;

    // Hears one judging: effects and shine of every judged note, corner and background cones, hit sounds. (The
    // end-of-chart effect fires its own cones through CornerCones and ActivateBgCone.)
    void Listen(JudgeEvents& events);

    // The effects of one judged tap or link, at `now` on the effect clock (frame time).
    void OnJudged(const NoteEvent& note, EJudgeResult result);
    void CornerCones();
    void ActivateBgCone();

    [[nodiscard]] ChartViewResources& Resources() { return *resources_; }
    [[nodiscard]] JudgementEffects& Effects() { return effects_; }
    [[nodiscard]] FieldBackground& Background() { return background_; }
    [[nodiscard]] NoteField* Field() { return field_; }
    [[nodiscard]] Camera* FieldCamera() { return camera_; }
    [[nodiscard]] float CameraDepth() const { return cameraDepth_; }

protected:
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroyed() override;

private:
    std::weak_ptr<Chart> chart_;
    std::unique_ptr<ChartViewResources> resources_;
    JudgementEffects effects_;
    FieldBackground background_;
    audio::SpectrumTap* meter_ = nullptr;
    std::array<float, 512> meterSamples_{};
    float meterTimer_ = 0.0f;
    std::size_t speedChangeCount_ = 0;
    BackgroundCone cone_;
    NoteField* field_ = nullptr;
    Camera* camera_ = nullptr;
    bool ownCamera_ = true;
    SEPlayer* hitSounds_ = nullptr;
    float cameraDepth_ = 0.0f;
    float effectTime_ = 0.0f;
    float floorOffset_ = 0.0f;
};

}  // namespace zv
