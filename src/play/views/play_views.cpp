/*
 * Turns a controller, a camera and a judge into a running note field with sound. AttachPlayViews
 * makes the component and fills its references, which Start then needs. Start builds the hit-sound
 * player and two mixer filters, passes them to the field through its options, and subscribes the
 * field to the judge's events. From then on LateUpdate fires the booked sounds, and OnDestroyed
 * takes the filters off the mixer and ends the chart's components if they were started here.
 */
#include "play/views/play_views.h"

#include "base/clock.h"
#include "content/chart/chart.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/audio/spectrum_tap.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "play/audio/hit_sound_mixer_output.h"
#include "play/audio/hit_sound_presets.h"
#include "play/audio/hit_sounds.h"
#include "play/audio/spectrum_analyser.h"
#include "play/game_control.h"
#include "play/judge_system_wrap.h"
#include "play/views/beat_hint.h"
#include "play/views/note_field.h"
#include "play/views/note_view_helper.h"
#include "play/views/play_field.h"

namespace zv {
namespace {
constexpr int kDefaultPreset = 1;
constexpr float kDefaultVolume = 1.0f;
// The space-note guides' stored defaults: hundredths of a second at speed 1, tenths of the note size.
constexpr int kSkyLineHundredths = 70;
constexpr int kSkyLineInitTenths = 14;
constexpr int kSpaceAlphaHundredths = 100;
}  // namespace

// The hit sounds' stopwatch: the world's real seconds, the clock the judge's touches are stamped on.
class PlayViews::Stopwatch final : public Clock {
public:
    // Keeps a reference to the world, so a stopwatch must not outlive it.
    explicit Stopwatch(const World& world) : world_(world) {}
    [[nodiscard]] double Seconds() const override { return world_.RealSeconds(); }

private:
    const World& world_;
};

// Constructor and destructor are defined here because the header only declares Stopwatch and the
// player, and a unique_ptr needs the complete type to destroy what it holds.
PlayViews::PlayViews() = default;
PlayViews::~PlayViews() = default;

void PlayViews::Start() {
    // Without a controller, a chart or a camera nothing is built and the members stay null, which
    // the later methods test for. The judge is not required: without one the field simply hears no
    // events.
    if (!gameControl || !gameControl->chart || !camera) return;
    World& world = GetWorld();
    Preferences& preferences = world.Service<Preferences>();
    audio::Mixer& mixer = world.Service<AudioService>().Mixer();

    // Hit sounds on the stopwatch of the real clock, the same one the judge books by.
    const HitSoundClips clips = LoadHitSoundConfig(preferences.GetInt("hitSoundEffects", kDefaultPreset), {});
    stopwatch_ = std::make_unique<Stopwatch>(world);
    hitSounds_ = std::make_unique<SEPlayer>(*stopwatch_, std::make_unique<MixerHitSoundOutput>(mixer, clips));
    // Both filters are shared with the mixer and kept here too, so that OnDestroyed can name them
    // when it removes them.
    spectrum_ = std::make_shared<PFBAnalyzer>();
    mixer.AddOutputFilter(spectrum_);
    meter_ = std::make_shared<audio::SpectrumTap>();
    mixer.AddOutputFilter(meter_);

    const PlaySettings& settings = GameControl::settings;
    const CameraReach reach = ReachOf(settings.noteAppearDistance);
    PlayFieldOptions options;
    options.noteColorStyle = settings.noteColorStyle;
    options.noteEffectStyle = settings.noteEffectStyle;
    options.noteSizeEdge = settings.GlobalNoteSizeEdge();
    options.noteSizeSpace = settings.GlobalNoteSizeSpace();
    options.farPlane = reach.farPlane;
    options.fogStart = reach.fogStart;
    options.fogEnd = reach.fogEnd;
    options.fieldOfView = camera->fieldOfView;
    // The options carry raw pointers. The player and the filters still belong to this component
    // and must live as long as the field uses them.
    options.hitSounds = hitSounds_.get();
    options.spectrum = spectrum_.get();
    options.meter = meter_.get();
    options.camera = camera.Get();
    options.switches = gameControl->specialNotes;
    const float speed = gameControl->chart->hiSpeedMultiplier;
    options.hintDuration = SkyLineDuration(preferences.GetInt("global_sky_line_duration", kSkyLineHundredths), speed);
    // The preference is a whole number of tenths: the default 14 becomes 1.4.
    options.hintInitSize = static_cast<float>(preferences.GetInt("global_sky_line_init_size", kSkyLineInitTenths)) / 10.0f;
    options.spaceAlphaDuration =
        SpaceAlphaHintDuration(preferences.GetInt("global_space_alpha_hint_duration", kSpaceAlphaHundredths), speed);

    field_ = &GetObject().AddComponent<PlayField>();
    Chart& chart = *gameControl->chart;
    field_->Setup(gameControl->chart, options);
    // The callbacks hold a Ref of their own and test it at each call, so a controller that has
    // gone gives time 0 and "not playing".
    Ref<GameControl> control = gameControl;
    field_->drawClock = [control] { return control ? control->DrawClock() : 0.0f; };
    field_->songPlaying = [control] { return control && control->IsSongPlaying(); };
    if (BeatHint* hint = GetObject().GetComponent<BeatHint>()) hint->lines = field_->Field();
    if (startChart) {
        chart.pSystem.Start();
        // Remembered so that OnDestroyed ends only what was started here.
        startedChart_ = true;
    }
    if (judge) {
        // A session that already exists is heard at once; one made later arrives through the
        // callback. Both paths are needed, as either may come first.
        if (JudgeSession* session = judge->Session()) field_->Listen(session->events);
        auto earlier = judge->onSessionMade;
        Ref<PlayField> field = field_;
        // The handler set earlier is kept and called first, since plain assignment would silence
        // it. This hook stays on the judge after the component is destroyed, which is why it tests
        // the field before using it.
        judge->onSessionMade = [earlier, field](JudgeSession& session) {
            if (earlier) earlier(session);
            if (field) field->Listen(session.events);
        };
    }
}

void PlayViews::LateUpdate() {
    // The player is missing when Start gave up early. The volume is read each frame, so a changed
    // preference counts from the next sound.
    if (hitSounds_)
        hitSounds_->Fire(GetWorld().Service<Preferences>().GetFloat("hitSoundVolume", kDefaultVolume));
}

void PlayViews::OnDestroyed() {
    if (spectrum_) GetWorld().Service<AudioService>().Mixer().RemoveOutputFilter(spectrum_.get());
    if (meter_) GetWorld().Service<AudioService>().Mixer().RemoveOutputFilter(meter_.get());
    if (startedChart_ && gameControl && gameControl->chart) gameControl->chart->pSystem.End();
}

void AttachPlayViews(Scene& scene, GameControl& control, Camera& camera, JudgeSystemWrap& judge) {
    Object& object = scene.CreateRoot("PlayViews");
    auto& views = object.AddComponent<PlayViews>();
    views.SetOrder(PlayViews::kOrder);
    // These are set after AddComponent has returned, so the component depends on Start running
    // later than that.
    views.gameControl = &control;
    views.camera = &camera;
    views.judge = &judge;
    // The beat hint must be on the same object, because Start looks for it there to give it the
    // field's lines.
    object.AddComponent<BeatHint>().gameControl = &control;
}

}  // namespace zv
