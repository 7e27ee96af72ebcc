/*
 * Drives the play field from two sides: a step per frame and the judge's events. Setup builds the
 * resources and the camera and hangs a NoteField under that camera; Step then moves or follows the
 * camera, culls, and copies the frame's values into the NoteField for drawing. Events reach
 * OnJudged and the cone methods through Listen, and their effects are stamped with the effect
 * clock that Step advances. Setup has to come before Listen, which connects hit sounds only if a
 * player is already set.
 */
#include "play/views/play_field.h"

#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/speed_change_event.h"
#include "engine/audio/spectrum_tap.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "play/audio/hit_sounds.h"
#include "play/judge/judge_events.h"
#include "play/views/background_rules.h"
#include "play/views/chart_view_resources.h"
#include "play/views/hud_rules.h"
#include "play/views/judge_line_shine.h"
#include "play/views/note_field.h"
#include "play/views/note_view_helper.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace zv {
namespace {
constexpr float kLinkShine = 0.65f;
constexpr float kSpaceShine = 0.65f;
constexpr int kLink = 1;
constexpr float kMeterInterval = 0.07f;  // seconds between readings of the meter spectra
const Color kInk = Color::Hex("#070A16");

// The kind lives in the two subclasses, not in NoteEvent, hence the casts. A note of neither type
// counts as 0, so it is not coloured as a link.
int KindOf(const NoteEvent& note) {
    if (const auto* edge = dynamic_cast<const EdgedNoteEvent*>(&note)) return edge->kind;
    if (const auto* sky = dynamic_cast<const SkyNoteEvent*>(&note)) return sky->kind;
    return 0;
}
}  // namespace

// Defined here because the unique_ptr member needs the complete ChartViewResources to destroy it,
// and the header only declares that class.
PlayField::PlayField() = default;
PlayField::~PlayField() = default;

void PlayField::Setup(const std::shared_ptr<Chart>& owner, const PlayFieldOptions& options) {
    // Without a chart nothing is built, and a null resources_ then keeps the per-frame and event
    // methods idle.
    if (!owner) return;
    chart_ = owner;
    Chart& chart = *owner;
    resources_ = std::make_unique<ChartViewResources>(chart, options.switches, options.noteColorStyle);
    resources_->frame.scaleX = options.wide ? 1.2f : 1.0f;
    resources_->camera = {0.3f, options.farPlane};
    resources_->GlobalNoteSizeEdge = options.noteSizeEdge;
    resources_->GlobalNoteSizeSpace = options.noteSizeSpace;
    resources_->hintDuration = options.hintDuration;
    resources_->hintInitSize = options.hintInitSize;
    resources_->spaceAlphaDuration = options.spaceAlphaDuration;
    resources_->clipSeconds = options.clipSeconds;
    resources_->hitSounds = options.hitSounds;
    effects_.style = NoteEffectStyleOf(options.noteEffectStyle);

    hitSounds_ = options.hitSounds;
    // Noted before the fallbacks below fill camera_, because afterwards a camera given by the
    // caller could no longer be told from one found or made here.
    ownCamera_ = options.camera == nullptr;
    camera_ = options.camera;
    if (camera_ == nullptr) camera_ = GetObject().GetComponent<Camera>();
    if (camera_ == nullptr) camera_ = &GetObject().AddComponent<Camera>();
    camera_->fieldOfView = options.fieldOfView;
    camera_->nearPlane = 0.3f;
    camera_->farPlane = options.farPlane;
    camera_->backgroundColor = kInk;
    // The fog shares its colour with the background, so notes at full fog merge into it instead of
    // standing out as silhouettes.
    camera_->fog = {kInk, options.fogStart, options.fogEnd};

    Object& fieldObject = camera_->GetObject().AddChild("Note field");
    field_ = &fieldObject.AddComponent<NoteField>();
    // The NoteField borrows these members by pointer, so changes made by Step and OnJudged show in
    // the next draw without being copied over.
    field_->resources = resources_.get();
    field_->effects = &effects_;
    field_->spectrum = options.spectrum;
    field_->background = &background_;
    meter_ = options.meter;
    // The first argument is the view's height at distance 1: a 90 degree field of view gives 2 *
    // tan(45) = 2.
    background_.SetView(2.0f * std::tan(glm::radians(options.fieldOfView) * 0.5f), 16.0f / 9.0f);
    chart.viewPort = resources_.get();
}

void PlayField::OnDestroyed() {
    // Clears the port only while it still points to this field's resources, since another field
    // may have taken over the chart in the meantime.
    if (const auto chart = chart_.lock(); chart && chart->viewPort == resources_.get()) chart->viewPort = nullptr;
}

void PlayField::Step(float drawTime, float dt, bool songPlaying) {
    const auto chart = chart_.lock();
    if (!resources_ || !chart) return;
    // Runs on frame time, not draw time, so effects play on while the draw time stands still.
    effectTime_ += dt;
    resources_->BeginFrame(drawTime);
    // The camera stands 6 units before the depth of the draw time; then the cullers follow it.
    if (ownCamera_) {
        cameraDepth_ = chart->musicTimeZ.TimeToZ(drawTime) * Chart::BASE_SPEED * chart->hiSpeedMultiplier -
                       NoteField::kJudgeAhead;
        GetTransform().SetLocalPosition({0.0f, 0.0f, cameraDepth_});
    } else {
        // Here the depth is read, not set, so whatever moves the camera must have done so before
        // this step. The judge frame follows the eye in x and y.
        const glm::vec3 eye = camera_->GetTransform().Position();
        cameraDepth_ = eye.z;
        field_->frameCentre = {eye.x, eye.y};
    }
    // Needs the depth set just above; culling earlier would choose the views for the previous
    // frame's camera position.
    resources_->Cull(cameraDepth_);
    resources_->StepSnakes(songPlaying);
    field_->shine.Decay(dt);
    field_->cone = cone_.Process(dt);
    field_->effectTime = effectTime_;
    StepGridFloor(floorOffset_, dt);
    field_->floorOffset = floorOffset_;
    // The chart's speed changes come into its clock as its components start; taken again when their count moves.
    if (const auto& segments = chart->musicTimeZ.SpeedChanges(); segments.size() != speedChangeCount_) {
        speedChangeCount_ = segments.size();
        std::vector<SpeedWindow> changes;
        for (const auto& segment : segments) {
            // A segment can come without an event and then adds no window, so the count remembered
            // above is that of the segments, not of the windows.
            if (segment.event != nullptr) {
                changes.push_back({segment.event->startTime, segment.event->endTime, segment.event->endSpeed});
            }
        }
        background_.SetSpeedChanges(std::move(changes));
    }
    background_.Step(dt, drawTime, chart->musicTimeZ.SpeedOfTime(drawTime), chart->hiSpeedMultiplier,
                     resources_->camera.farPlane);
    meterTimer_ -= dt;
    if (meterTimer_ <= 0.0f) {
        // Adding the interval keeps the overshoot, so readings hold their average pace: -0.01
        // becomes 0.06. After a long frame the backlog is dropped: -0.10 becomes 0, which gives
        // one reading on the next frame rather than a run of them.
        meterTimer_ = std::max(0.0f, meterTimer_ + kMeterInterval);
        if (meter_ != nullptr && meter_->Spectrum(meterSamples_, 0, audio::FftWindow::Blackman)) {
            background_.SetMeter(MeterBins(meterSamples_));
        }
    }
}

void PlayField::FixedUpdate() {
    if (resources_) background_.FixedStep();
}

void PlayField::LateUpdate() {
    // Without a draw clock the field does not step by itself, and the owner calls Step. An unset
    // songPlaying counts as playing.
    if (!drawClock || !resources_) return;
    Step(drawClock(), static_cast<float>(GetWorld().Time().deltaTime), songPlaying ? songPlaying() : true);
}

void PlayField::Listen(JudgeEvents& events) {
    Ref<PlayField> self = this;
    events.noteJudged.Connect(Watch(), [self](const NoteEvent& note, EJudgeResult result) {
        if (self) self->OnJudged(note, result);
    });
    events.cornerCones.Connect(Watch(), [self](int) {
        if (self) self->CornerCones();
    });
    events.backgroundCone.Connect(Watch(), [self] {
        if (self) self->ActivateBgCone();
    });
    if (hitSounds_ != nullptr) {
        // Copied to a local so that the callback holds the player itself and does not go through
        // this component; the player has to live as long as the connection.
        SEPlayer* player = hitSounds_;
        events.hitSound.Connect(Watch(), [player](int slot, double dueIn) { player->Book(slot, dueIn); });
    }
}

void PlayField::OnJudged(const NoteEvent& note, EJudgeResult result) {
    // A result that IsHit rejects leaves neither effect nor shine.
    if (!resources_ || !IsHit(result)) return;
    auto& res = *resources_;
    const bool link = KindOf(note) == kLink;
    const NoteStylePalette& palette = res.Palette();
    // Link is tested first, so a link that is part of a double keeps the link colour.
    const Color color = link ? palette.link : (note.highlightForDouble() ? palette.multi : palette.tap);
    if (const auto* edge = dynamic_cast<const EdgedNoteEvent*>(&note)) {
        // Snaps the effect onto the frame's edge instead of the note's own point: a left note at
        // height 0.4 is anchored at (0, 0.4) and, in the wide frame, moved 0.24 outwards.
        const auto anchoring =
            NoteViewHelper::SetAchorR(edge->edge, res.frame.scaleX, {note.NormalizedX(), note.NormalizedY()});
        const glm::vec2 at{res.frame.ToWorld(anchoring.anchor, anchoring.anchorOffset, 0.0f)};
        effects_.Hit(at, edge->edge, result, color, res.GlobalNoteSizeEdge, effectTime_);
        field_->shine.Shine(0, JudgeLineShine::DirectionOfEdge(edge->edge), link ? kLinkShine : 1.0f);
    } else {
        const glm::vec2 at{res.frame.ToWorld({note.NormalizedX(), note.NormalizedY()}, {0, 0}, 0.0f)};
        effects_.Hit(at, std::nullopt, result, color, res.GlobalNoteSizeSpace, effectTime_);
        // A note without an edge favours no side, so all four directions shine, at reduced
        // strength.
        for (int k = 0; k < 4; ++k) field_->shine.Shine(1, k, kSpaceShine);
    }
}

void PlayField::CornerCones() {
    if (!resources_) return;
    // Half extents of the frame; only the width follows the wide scale.
    effects_.CornerCones({FrameGeometry::kWidth * 0.5f * resources_->frame.scaleX, FrameGeometry::kHeight * 0.5f},
                         effectTime_);
}

// Only starts the cone; its look reaches the NoteField when the next Step processes it.
void PlayField::ActivateBgCone() { cone_.Activate(); }

}  // namespace zv
