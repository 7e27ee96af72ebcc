/*
 * Runs the calibration screen around an OffsetCalibration: Start builds it together with two click
 * tracks, Update feeds it the clock and draws its state, and LateUpdate hands it the touches.
 * Nothing is measured until OpeningDone holds. A step ends either through Save or by itself inside
 * Tap, and both ways start the new step's track with StartTrack. RefreshTexts compares the step
 * with shownStep_, so a change made in LateUpdate shows at the next Update.
 */
#include "play/calibration/offset_helper.h"

#include "base/log.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/canvas.h"
#include "play/audio/audio_latency_bound_predictor.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/mixer_song_voice.h"
#include "play/audio/song_clock.h"
#include "play/views/dot_graph_view.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace zv {
namespace {

constexpr double kLead = 1.5;  // seconds a track is scheduled ahead
constexpr Color kCyan = theme::kCyan;
constexpr Color kText = theme::kText;
constexpr Color kDimText = theme::kDimText;
constexpr Color kCurrentSwitchText = theme::Rgb(0x282828);
constexpr double kIntroFade = 1.5;  // seconds of the first run's opening
const Color kLateMark{255 / 255.0f, 107 / 255.0f, 107 / 255.0f, 1};
const Color kEarlyMark{63 / 255.0f, 203 / 255.0f, 1, 1};
const Color kOnTimeMark{133 / 255.0f, 1, 90 / 255.0f, 1};
constexpr float kFlashFall = 2.0f;  // alpha per second
constexpr float kMarkerShift = 124.674f;
constexpr float kLoopFade = 0.25f;  // the notes fade in and out over this part of the loop

// The notes stand at full strength from 0.5 s to 1.5 s and begin to fade just as they cross the
// line: 1.5 / 2.0 = 0.75 leaves 0.25, which over kLoopFade is 1. Position 0.25 gives 0.125 and so
// alpha 0.5.
float NoteAlpha(double position) {
    const float u = static_cast<float>(position / OffsetCalibration::loopTime);
    return std::clamp(std::min(u, 1.0f - u) / kLoopFade, 0.0f, 1.0f);
}

}  // namespace

// Shared by the whole class, so it can be set before the screen exists. Start, OpeningDone and
// Back read it, so it must stay the same while the screen is open.
EnterFrom OffsetHelperController::enterFromWhere = EnterFrom::BeforeIntro;

// Builds exactly one loop of sound, so that a looping source keeps the clicks on the beat. The
// four clicks fall at 0, 0.5, 1.0 and 1.5 s, and the last is the accent. The check track differs
// only in pitch and name.
audio::ClipPtr MakeCalibrationTrack(bool check) {
    const int frames = static_cast<int>(OffsetCalibration::loopTime * audio::kSampleRate);
    std::vector<float> samples(static_cast<size_t>(frames) * audio::kChannels, 0.0f);
    // Clicks on the half seconds; the loudest on the loop's beat, where the notes cross the line.
    for (int beat = 0; beat < 4; ++beat) {
        const double at = beat * 0.5 + std::fmod(OffsetCalibration::zeroTimePoint, 0.5);
        const bool accent = std::fabs(at - OffsetCalibration::zeroTimePoint) < 1e-9;
        const float hz = check ? (accent ? 1320.0f : 990.0f) : (accent ? 1760.0f : 880.0f);
        const int first = static_cast<int>(at * audio::kSampleRate);
        // Each click ends after a twentieth of a second, when the 12 ms decay has brought it below
        // two percent; the second bound keeps the writes inside the buffer.
        for (int f = 0; f < audio::kSampleRate / 20 && first + f < frames; ++f) {
            const float t = float(f) / float(audio::kSampleRate);
            const float v = (accent ? 0.6f : 0.3f) * std::exp(-t / 0.012f) * std::sin(6.2831853f * hz * t);
            samples[size_t(first + f) * 2] += v;
            samples[size_t(first + f) * 2 + 1] += v;
        }
    }
    return std::make_shared<audio::AudioClip>(check ? "calibration/check" : "calibration/metronome", std::move(samples));
}

void OffsetHelperController::Start() {
    World& world = GetWorld();
    logic_ = std::make_unique<OffsetCalibration>(world.Service<Preferences>(), enterFromWhere);
    channel_ = world.Service<InputSystem>().OpenChannel();
    touches_.reserve(64);
    metronome_ = MakeCalibrationTrack(false);
    checkTrack_ = MakeCalibrationTrack(true);
    startedAt_ = world.RealSeconds();
    const bool beforeIntro = enterFromWhere == EnterFrom::BeforeIntro;
    if (backKey != nullptr) backKey->SetKey(beforeIntro ? "ui_button_skip" : "ui_button_back");
    if (beforeIntro) {
        if (backButton != nullptr) backButton->GetObject().SetActive(false);
        if (step3Line4 != nullptr) step3Line4->SetActive(false);
        if (opening != nullptr) opening->alpha = 0.0f;
    }
    if (saveButton != nullptr) {
        saveButton->SetInteractable(false);
        // Before the intro, steps 0 and 1 advance on their own after eight taps, so the button
        // stays hidden until RefreshTexts shows it in step 2.
        if (beforeIntro) saveButton->GetObject().SetActive(false);
    }
    if (saveKey != nullptr) saveKey->SetKey("ui_button_next_step");
    if (dots != nullptr) dots->graph.isManuallyControlled = true;
    RefreshHitSoundSwitch();
    RefreshTexts();
}

void OffsetHelperController::OnDestroyed() {
    if (songClock) songClock->Song().Stop();
}

double OffsetHelperController::TrackSeconds() const {
    // Without a running track the audio time is 0; step 0 is not affected, as its clock uses only
    // the scene time.
    if (!trackRunning_ || !songClock) return 0.0;
    // The track's position on the timeline that follows the audio clock smoothly between its buffers.
    return songClock->Song().time();
}

// Stops the song before its clip is exchanged, then schedules the new one kLead ahead. The loops
// count anew with the track, so the old bookings are dropped; kept, they would refuse taps in
// loops not yet used.
void OffsetHelperController::StartTrack(const audio::ClipPtr& clip) {
    if (!songClock) return;
    EnhancedAudioSource& song = songClock->Song();
    song.Stop();
    audio::AudioSource& source = songClock->Voice().Source();
    source.SetClip(clip);
    source.SetLoop(true);
    song.InitialPauseStateRemoval();
    song.Play(0.0f, kLead);
    trackRunning_ = true;
    logic_->ClearBookings();
}

void OffsetHelperController::Update() {
    World& world = GetWorld();
    // The frame in which the opening ends still returns, so the clock of step 0, which starts at
    // its first reading, begins one frame later.
    if (!allowUpdate_) {
        allowUpdate_ = OpeningDone();
        return;
    }
    logic_->UpdateClock(world.RealSeconds(), TrackSeconds());
    const double p = logic_->LoopPosition();
    for (RectTransform* note : noteTransforms) {
        // A note stands at 0 when the position is 1.5 and at speed * 0.05 half a second earlier,
        // so its offset measures the time left to the beat.
        note->anchoredPosition.x = static_cast<float>(speed * (OffsetCalibration::zeroTimePoint - p)) * 0.1f;
        if (auto* image = note->GetObject().GetComponent<Image>()) image->color = image->color.WithAlpha(NoteAlpha(p));
    }
    if (saveButton != nullptr) saveButton->SetInteractable(logic_->SaveInteractable());
    if (upSuggest != nullptr) upSuggest->SetInteractable(logic_->UpSuggestionInteractable());
    if (downSuggest != nullptr) downSuggest->SetInteractable(logic_->DownSuggestionInteractable());
    for (Image* marker : markers_) marker->color = marker->color.WithAlpha(std::max(0.0f, marker->color.a - float(world.Time().deltaTime)));
    if (flash != nullptr) {
        const float a = std::clamp(flash->color.a - kFlashFall * float(world.Time().deltaTime), 0.0f, 1.0f);
        flash->color = flash->color.WithAlpha(a);
    }
    RefreshTexts();
}

void OffsetHelperController::LateUpdate() {
    if (!allowUpdate_ || buttonRect == nullptr) return;
    World& world = GetWorld();
    touches_.clear();
    channel_.Drain(touches_);
    const double now = world.RealSeconds();
    for (const TouchEvent& touch : touches_) {
        if (touch.phase != TouchPhase::Began) continue;
        // The screen canvas stands in pixels, so a touch's pixel is its point on the canvas.
        if (!buttonRect->ContainsWorld({touch.x, touch.y})) continue;
        // The clock is read again for each touch, since Tap adds the age to the present position
        // and the reading made in Update is older.
        logic_->UpdateClock(world.RealSeconds(), TrackSeconds());
        const auto outcome = logic_->Tap(touch.time - now);
        if (!outcome.accepted) continue;
        Flash();
        if (outcome.mark) PlaceMarker(*outcome.mark);
        // Only the run before the intro gets here: Tap has already advanced the step, so its track
        // is started here and not through Save.
        if (outcome.advanced) {
            if (logic_->CurrentStep() == 1) StartTrack(metronome_);
            if (logic_->CurrentStep() == 2) StartTrack(checkTrack_);
        }
    }
    logic_->AfterTaps();
}

bool OffsetHelperController::OpeningDone() {
    World& world = GetWorld();
    // From the settings this is a plain wait of kOpening. Otherwise the fade takes 1.5 s, so after
    // 0.75 s the alpha is 0.5, and the end is flagged once it reaches 1.
    if (enterFromWhere == EnterFrom::Settings) return world.RealSeconds() - startedAt_ >= kOpening;
    // The first run's opening: the screen fades in, then says it has played.
    if (!introOnlyAnimationEnd_) {
        const float alpha = static_cast<float>((world.RealSeconds() - startedAt_) / kIntroFade);
        if (opening != nullptr) opening->alpha = std::clamp(alpha, 0.0f, 1.0f);
        if (alpha >= 1.0f) EndIntroOnlyAnimation();
    }
    return introOnlyAnimationEnd_;
}

void OffsetHelperController::Flash() {
    // Update lowers this by kFlashFall, so a flash lasts half a second.
    if (flash != nullptr) flash->color = flash->color.WithAlpha(1.0f);
    if (dots != nullptr) dots->graph.Shoot(0.5f, 0.5f);
}

void OffsetHelperController::PlaceMarker(TapMark mark) {
    if (markerParent == nullptr) return;
    // A few markers, reused in turn: each fades out long before its turn comes again.
    if (markers_.size() < kMarkers) {
        Object& made = markerParent->AddChild("Marker");
        made.AddComponent<RectTransform>().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        markers_.push_back(&made.AddComponent<Image>());
    }
    // nextMarker_ has to start at 0: while the list fills it then names the marker just added, and
    // afterwards the oldest.
    Image& image = *markers_[nextMarker_];
    nextMarker_ = (nextMarker_ + 1) % kMarkers;
    auto& rect = *image.GetObject().GetComponent<RectTransform>();
    // Uses the scale of the notes in Update, less a fixed shift: a tap on the beat lands at
    // -12.4674.
    const double c = OffsetCalibration::zeroTimePoint - logic_->LoopPosition();
    rect.anchoredPosition = {static_cast<float>(speed * c) * 0.1f - kMarkerShift * 0.1f, 0.0f};
    rect.sizeDelta = {mark == TapMark::OnTime ? 18.0f : 12.0f, 200.0f};
    image.color = mark == TapMark::Late ? kLateMark : mark == TapMark::Early ? kEarlyMark : kOnTimeMark;
}

void OffsetHelperController::Save() {
    if (logic_->Save()) {
        Back();
        return;
    }
    if (logic_->CurrentStep() == 1) {
        const float volume = GetWorld().Service<Preferences>().GetFloat("hitSoundVolume", 1.0f);
        // Set before the track starts, because UpdateClock subtracts it from the track's time in
        // steps 1 and 2. Hit sounds count as on above a volume of 0.01.
        logic_->SetAudioLatency(AudioLatencyBoundPredictor::Predict(volume > 0.01f, false, {}));
        StartTrack(metronome_);
    } else if (logic_->CurrentStep() == 2) {
        StartTrack(checkTrack_);
    }
}

void OffsetHelperController::Back() {
    if (songClock) songClock->Song().Stop();
    GetWorld().Scenes().Load(enterFromWhere == EnterFrom::Settings ? MainMenuScene : IntroScene);
}

void OffsetHelperController::HitSoundOn() {
    logic_->HitSoundOn();
    RefreshHitSoundSwitch();
}

void OffsetHelperController::HitSoundOff() {
    logic_->HitSoundOff();
    RefreshHitSoundSwitch();
}

void OffsetHelperController::AddVideo(float delta) { logic_->AddVideo(delta); }
void OffsetHelperController::AddAudio(float delta) { logic_->AddAudio(delta); }
void OffsetHelperController::SetSuggestAudioOffsetFromUpButton() { logic_->ApplyUpSuggestion(); }
void OffsetHelperController::SetSuggestAudioOffsetFromDownButton() { logic_->ApplyDownSuggestion(); }

void OffsetHelperController::RefreshHitSoundSwitch() {
    const bool on = logic_ && logic_->IsHitSoundOn();
    // The button of the state in force is disabled, so a press can only switch to the other one.
    if (hitSoundOnButton != nullptr) hitSoundOnButton->SetInteractable(!on);
    if (hitSoundOffButton != nullptr) hitSoundOffButton->SetInteractable(on);
    // The state in force is a white key with dark text; the other a dark key with white text.
    auto paint = [](kit::PanelShape* shape, Label* label, bool current) {
        if (shape != nullptr) shape->look = current ? kit::PanelLook::Filled(theme::kText) : kit::PanelLook::Plain();
        if (label != nullptr) label->color = current ? kCurrentSwitchText : theme::kText;
    };
    paint(hitSoundOnShape, hitSoundOnLabel, on);
    paint(hitSoundOffShape, hitSoundOffLabel, !on);
}

void OffsetHelperController::RefreshTexts() {
    const int step = logic_->CurrentStep();
    // Update calls this each frame, but the panels change only with the step. stepPanels is
    // indexed over the size of stepTabs and must be at least as long.
    if (step != shownStep_) {
        shownStep_ = step;
        for (size_t i = 0; i < stepTabs.size(); ++i) {
            if (stepTabs[i] != nullptr) stepTabs[i]->color = int(i) == step ? kText : kDimText;
            if (stepPanels[i] != nullptr) stepPanels[i]->SetActive(int(i) == step);
        }
        if (checkPanel != nullptr) checkPanel->SetActive(step == 2);
        if (stepText != nullptr) stepText->GetObject().SetActive(step < 2);
        if (saveKey != nullptr) saveKey->SetKey(step == 2 ? "ui_button_continue" : "ui_button_next_step");
        if (saveButton != nullptr && step == 2) saveButton->GetObject().SetActive(true);
    }
    if (stepText != nullptr && step < 2) {
        stepText->SetText(fmt::format("{}/{}", logic_->StepCounter(), logic_->MaxTapCount()));
        stepText->color = logic_->CounterHighlighted() ? kCyan : kText;
    }
    if (step == 2) {
        // Whole milliseconds, ties to even.
        if (audioDisplay != nullptr)
            audioDisplay->SetText(fmt::format("{}<size=27>ms</size>", std::nearbyint(logic_->SoundOffset() * 1000.0f)));
        if (videoDisplay != nullptr)
            videoDisplay->SetText(fmt::format("{}<size=27>ms</size>", std::nearbyint(logic_->DrawOffset() * 1000.0f)));
    }
}

}  // namespace zv
