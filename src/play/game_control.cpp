/*
 * Runs one play from its set-up to the scene after it. OnCreated picks the special notes and
 * builds the draw clock, Start reads the settings and begins loading the background, and GameStart
 * sets the song going. Update then moves the score, life bar and video along and asks `endLatch_`
 * or the play mode plugin whether the play is over. EndOfPlay makes the record, writes playtime
 * and unlocks and loads the next scene. Pause buttons, the pause guide and application events all
 * meet in ClickPause.
 */
#include "play/game_control.h"

#include "base/log.h"
#include "content/chart/chart.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/storage_service.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/raw_image.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "play/audio/audio_latency_bound_predictor.h"
#include "engine/scene/scene_manager.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/mixer_song_voice.h"
#include "play/audio/song_clock.h"
#include "play/draw_clock.h"
#include "play/judge_system_wrap.h"
#include "play/life_rules.h"
#include "play/pausing_panel.h"
#include "play/play_mode_plugin.h"
#include "play/play_record.h"
#include "play/play_unlocks.h"
#include "play/views/play_hud.h"

#include <algorithm>

#include <fmt/format.h>

namespace zv {

namespace {
constexpr double kStartLead = 1.5;         // seconds between the intro's start and the song's first sound
constexpr int kFullLife = 1'000'000;
constexpr double kClearHold = 1.0;         // seconds a cleared play waits before it leaves
constexpr double kApfcHold = 5.0;          // seconds the all-perfect / full-combo effect shows
// 25 frames of 0.04 take a voice from full volume to silence, so the two constants belong
// together. The fade counts frames, not seconds: at 60 frames a second it lasts about 0.4 s.
constexpr int kFadeFrames = 25;
constexpr float kFadeStep = 0.04f;
constexpr const char* kCalibrationTrack = "/special/calibration";
constexpr const char* kStormTrack = "s/stormyrage";
constexpr const char* kWheelTrack = "s/wheelof4tune";
constexpr double kGuideDelay = 1.5;
constexpr double kJumpLead = 0.1;
constexpr float kObservatoryOutro = 14.0f;  // seconds a set-piece's end plays before the play ends  // seconds between the guide's presses and the guide
constexpr int kFullScore = 1'010'000;
constexpr float kBackgroundPlane = 84.0f / 90.0f;  // of the appear distance

// Empty when there is no GlobalStaticInfo or no track is selected, so callers can compare it with
// a track address without a test of their own.
std::string SelectedTrack() {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (info == nullptr) return {};
    return info->SelectedTrackAndChart().first.value_or("");
}

// The special notes of the coming play, from the selected chart and the player's progress, character and skin.
SpecialNoteSwitches SpecialNotesOfThisPlay(World& world) {
    SpecialNoteInputs in;
    in.specialCVSuddenDeath = JudgeSession::SpecialCVSuddenDeath;
    int difficulty = 0;
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
        const auto [track, chart] = info->SelectedTrackAndChart();
        in.trackAddress = track.value_or("");
        difficulty = chart.value_or(0);
    }
    // Without a save, the progress, unlock, character and skin inputs keep their defaults and the
    // decision rests on the selection alone.
    if (StorageService* storage = world.TryService<StorageService>(); storage != nullptr && storage->save) {
        const DictStorage dict = storage->Dict();
        in.cvProgress = dict.GetCVProgress(difficulty);
        in.wheelTrackUnlocked = storage->TrackUnlock().IsAnyDifficultyUnlocked(kWheelTrack);
        in.currentCharacter = dict.CurrentCharacter().value_or("");
        in.currentSkin = dict.CurrentSkin().value_or("");
    }
    return DecideSpecialNotes(in);
}

}  // namespace

GameControl::GameControl() = default;
// Defaulted here, where RootTimeVar is a complete type, as the unique_ptr holding the clock needs
// in order to delete it.
GameControl::~GameControl() = default;

// The life type is kept in GlobalStaticInfo, not in this object. Without an instance, reading
// gives Default and setting does nothing.
LifeTypeEnum GameControl::LifeType() {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    return info != nullptr ? info->_LifeType : LifeTypeEnum::Default;
}

void GameControl::SetLifeType(LifeTypeEnum type) {
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->_LifeType = type;
}

void GameControl::OnCreated() {
    // A chart set beforehand is kept. The empty one stands in so that GameStart can read
    // `chart->startAt` without a null test.
    if (!chart) chart = std::make_shared<Chart>();
    specialNotes = SpecialNotesOfThisPlay(GetWorld());
    lastSpecialNotes = specialNotes;
    // The fragment notes start whole; the judge takes the mark away at the first one lost.
    if (specialNotes.TSLNotes) GlobalStaticInfo::TSLIsClear = true;
    // Runs before Start has read the settings. That works because the clock refers to
    // `settings.drawOffset` and sees whatever SetGlobalArgs later assigns to it.
    drawTimeVar_ = MakeTimeBase();
    _rollingScore = 0.0f;
    trueScore = 0;
}

void GameControl::OnEnabled() {
    if (playModePlugin != nullptr) playModePlugin->Init(*this);
}

std::unique_ptr<RootTimeVar> GameControl::MakeTimeBase() {
    Preferences& preferences = GetWorld().Service<Preferences>();
    // The stored audio offset plus the output's latency bound, fixed for the play and kept for the settings.
    const bool hitSounds = preferences.GetFloat("hitSoundVolume", 1.0f) > 0.01f;
    DspBufferConfig buffers;
    const double bound = AudioLatencyBoundPredictor::Predict(hitSounds, false, buffers);
    // The sum goes to a different key from the one it starts from, so the bound does not pile up
    // from play to play: a stored 0.02 and a bound of 0.03 give 0.05 each time. Reading
    // "global_ofs_set_v3" and writing it back with the bound added would grow the offset at every
    // start.
    preferences.SetFloat("global_ofs", preferences.GetFloat("global_ofs_set_v3", 0.0f) + static_cast<float>(bound));
    const float extra = preferences.GetFloat("global_ofs", 0.0f);
    // Both functions capture `this` and look up the audio source and the chart at each read, so
    // either may be replaced during the play. The clock must not outlive this object. Without an
    // audio source it reads the initial pause time.
    return std::make_unique<RootTimeVar>(
        [this] { return enhancedAudioSource ? enhancedAudioSource->Song().time() : EnhancedAudioSource::kInitialPauseTime; },
        [this] { return chart ? chart->offset : 0.0; }, extra, settings.drawOffset);
}

// The audio offset is a fixed number inside the clock, so a changed one needs a new clock; the
// video offset would come through by itself. SetGlobalArgs also resets the judge timing
// statistics.
void GameControl::ReapplySettings() {
    SetGlobalArgs();
    drawTimeVar_ = MakeTimeBase();
}

// Both clocks need `drawTimeVar_`, which exists from OnCreated on; neither tests for it.
float GameControl::DrawClock() const { return drawTimeVar_->Value(); }
float GameControl::JudgeClock() const { return drawTimeVar_->JudgeTime(); }

void GameControl::SetGlobalArgs() {
    GlobalStaticInfo::ResetJudgeTimingStats();
    // Assigned into the existing member, which keeps the clock's reference to
    // `settings.drawOffset` valid.
    settings = PlaySettings::Read(GetWorld().Service<Preferences>());
    const CameraReach reach = ReachOf(settings.noteAppearDistance);
    if (mainCamera) mainCamera->farPlane = reach.farPlane;
    // With a far plane of 90 the background hangs at 84, still inside the camera's reach.
    if (backgroundCanvas) backgroundCanvas->planeDistance = reach.farPlane * kBackgroundPlane;
}

Routine GameControl::SetGamePlayBackground() {
    Assets* assets = GetWorld().TryService<Assets>();
    if (assets == nullptr) co_return;
    // A track's video takes precedence over the pictures. Without a video player the same track
    // falls through to its picture background.
    if (std::string video = VideoBackgroundOf(SelectedTrack()); !video.empty() && edVideoPlayer) {
        // The video runs on the draw clock; the play goes on while it loads, and a video that fails leaves the
        // field on its plain ink.
        StartRoutine(LoadVideoBackground(std::move(video)));
        co_return;
    }
    if (backgroundKey.empty()) co_return;
    // While this is set, Update returns at once, so score, life and end checks stand still until
    // both pictures are done. Any new exit from here on must clear it, or the play would never get
    // past that return.
    _isLoadingBackground = true;
    const std::string folder = "bg/" + backgroundKey;
    spriteHandles_ = {assets->LoadSprite(folder + "/common"), assets->LoadSprite(folder + "/shine")};
    const double began = GetWorld().RealSeconds();
    const std::vector<SpriteHandle>* handles = &spriteHandles_;
    // Waits for done, not for ready: a picture that failed ends the wait as well, and `show` then
    // logs it.
    co_await Until([handles] { return std::all_of(handles->begin(), handles->end(), [](const SpriteHandle& h) { return h.Done(); }); });
    log::Info("Load Gameplay BG {} cost {:g} s", backgroundKey, GetWorld().RealSeconds() - began);
    const auto show = [](const Ref<Image>& image, const SpriteHandle& handle) {
        if (!image) return;
        if (!handle.Ready()) {
            log::Warning("no background picture {}: {}", handle.Key(), handle.Error());
            return;
        }
        image->SetSprite(handle.Get());
        // Activated only once it has its picture, so a failed load leaves the image as the layout
        // set it.
        image->GetObject().SetActive(true);
    };
    show(gameplayNormalImage, spriteHandles_[0]);
    // One shine picture serves both the top and the bottom image.
    show(gameplayShineImageTop, spriteHandles_[1]);
    show(gameplayShineImageBottom, spriteHandles_[1]);
    _isLoadingBackground = false;
}

Routine GameControl::LoadVideoBackground(std::string key) {
    Assets* assets = GetWorld().TryService<Assets>();
    if (assets == nullptr) co_return;
    videoBytes_ = assets->LoadBytes(key);
    const BytesHandle* bytes = &videoBytes_;
    co_await Until([bytes] { return bytes->Done(); });
    if (!videoBytes_.Ready()) {
        log::Warning("no background video {}: {}", key, videoBytes_.Error());
        co_return;
    }
    // The player was there when this routine started, but it may have gone during the wait.
    if (!edVideoPlayer) co_return;
    const std::string& text = *videoBytes_.Get();
    // The player gets its own shared copy of the bytes. `text` refers into the handle, so the
    // release has to come after the copy.
    auto data = std::make_shared<std::vector<std::byte>>(text.size());
    std::transform(text.begin(), text.end(), data->begin(), [](char c) { return static_cast<std::byte>(c); });
    videoBytes_.Release();
    video::VideoPlayer& player = edVideoPlayer->Player();
    // Set before Open, so that an error while opening is reported too. The key is copied into the
    // handler, which can run after this routine has ended.
    player.onError = [key](const std::string& error) { log::Warning("background video {} failed: {}", key, error); };
    player.SetVolume(0.0f);
    player.FollowTime(0.0);
    player.Open(std::move(data), key);
    edVideoPlayer->GetObject().SetActive(true);
}

// Update calls this with false early in the frame, which keeps a playing video in step, and with
// true after the end check, which may also start one. Both calls hand the latest picture to the
// background images.
void GameControl::FollowVideo(bool start) {
    if (!edVideoPlayer || !edVideoPlayer->GetObject().ActiveInHierarchy()) return;
    video::VideoPlayer& player = edVideoPlayer->Player();
    const float drawTime = DrawClock();
    // The draw time is negative before the song begins; the video is held at 0 until then.
    if (player.State() == video::VideoState::Playing) player.FollowTime(std::max(0.0f, drawTime));
    else if (start && drawTime >= 0.0f && edVideoPlayer->Enabled() &&
             (player.State() == video::VideoState::Ready || player.State() == video::VideoState::Loading)) {
        // The time is given before Play, so a video that finished loading late joins at the song's
        // position instead of at its beginning.
        player.FollowTime(drawTime);
        player.Play();
    }
    // Every image of the background shows the latest picture.
    const std::shared_ptr<Texture> picture = edVideoPlayer->CurrentTexture();
    if (!picture) return;
    for (const Ref<RawImage>& image : edBackgroundImages) {
        RawImage* target = image.TryGet();
        // The same texture is not assigned again, so an image is touched only when the player has
        // a different one.
        if (target == nullptr || target->texture == picture) continue;
        target->texture = picture;
        target->uvRect = {0, 1, 1, 0};  // pictures come top row first
    }
}

void GameControl::Start() {
    SetGlobalArgs();
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const int stored = GetWorld().Service<Preferences>().GetInt("global_bottom_display", 0);
    const BottomDisplayMode bottom = BottomDisplayOf(stored);
    // A difference means the stored number was replaced by BottomDisplayOf; the preference itself
    // is left as it was.
    if (static_cast<int>(bottom) != stored) log::Warning("bottom display {} is out of range: the combo shows", stored);
    if (comboNumber) comboNumber->GetObject().SetActive(bottom == BottomDisplayMode::Combo);
    // Any mode other than Combo and Nothing uses the border number; with Nothing both numbers are
    // hidden.
    const bool border = bottom != BottomDisplayMode::Combo && bottom != BottomDisplayMode::Nothing;
    if (borderNumber) {
        borderNumber->gameSettingsBottomSideDisplay = bottom;
        if (bottom == BottomDisplayMode::MyBest) borderNumber->myBest = MyBestScore();
        borderNumber->GetObject().SetActive(border);
        borderFrames_ = border ? 1 : -1;
    }
    // The later lines override the earlier ones: full life, then the life carried through a
    // course, then zero for a special life bar.
    _life = kFullLife;
    if (GlobalStaticInfo::IsChallengeScene && info != nullptr) _life = info->challengeVariables.hp;
    if (info != nullptr && info->IsSpecialLifebar()) _life = 0;
    if (info != nullptr) {
        const auto [track, difficulty] = info->SelectedTrackAndChart();
        backgroundKey = BackgroundKeyOf({track.value_or(""), info->IsSpecialLifebar(), difficulty.value_or(0)}, backgroundTables);
    } else {
        backgroundKey = BackgroundKeyOf({"", false, 0}, backgroundTables);
    }
    // With the pause canvas off, TouchOverInterface answers false as well, so no touch is held
    // back for hidden buttons.
    if (pauseCanvasObject && (GlobalStaticInfo::IsChallengeScene || GlobalStaticInfo::IsBattleScene)) {
        pauseCanvasObject->SetActive(false);
    }
    StartRoutine(SetGamePlayBackground());
    pauseConnection_ = GetWorld().Events().pause.Connect([this](bool paused) { OnAppPause(paused); });
    focusConnection_ = GetWorld().Events().focus.Connect([this](bool focused) { OnAppFocus(focused); });
}

void GameControl::GameStart() {
    log::Info("GameStart");
    // ClickPause sets the flag, so a pause made during the intro is not undone when the intro ends
    // and asks for the song.
    if (_initialPlaySuppressed || !enhancedAudioSource) return;
    EnhancedAudioSource& song = enhancedAudioSource->Song();
    song.InitialPauseStateRemoval();
    song.Play(static_cast<float>(chart->startAt), kStartLead);
}

bool GameControl::IsSongPlaying() const { return enhancedAudioSource && enhancedAudioSource->Song().isPlaying(); }

bool GameControl::TouchOverInterface(const JudgeTouch& touch) const {
    // Touches count as interface touches only while the pause buttons can be seen; otherwise the
    // whole screen is left to the notes.
    if (!canvas || !pauseCanvasObject || !pauseCanvasObject->ActiveInHierarchy()) return false;
    glm::vec2 point;
    if (!canvas->ScreenToCanvas(touch.touch.screenPosition, point)) return false;
    return std::any_of(pauseButtonImages.begin(), pauseButtonImages.end(),
                       [&point](const Ref<Image>& image) { return image && image->Hits(point); });
}

void GameControl::AddHP(EJudgeResult result, float multiplier) {
    // In a course the life follows the rules in `challengeVariables`, and the callback passes
    // border breaks on to the plugin. If there is no GlobalStaticInfo, the ordinary rule below
    // applies.
    if (GlobalStaticInfo::IsChallengeScene) {
        if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
            _life = ApplyChallengeHp(info->challengeVariables, result, multiplier, [](int border) {
                if (playModePlugin != nullptr) playModePlugin->OnBorderBreakAnimation(border);
            });
            return;
        }
    }
    _life = LifeAfter(_life, LifeType(), result, multiplier);
}

void GameControl::ActivateAPFCEffect(bool isFC) {
    for (auto& object : fcObjects)
        if (object) object->SetActive(isFC);
    for (auto& object : apObjects)
        if (object) object->SetActive(!isFC);
    if (apfcEffectRoot) apfcEffectRoot->SetActive(true);
    // EndOfPlay holds a cleared play until this moment: an effect started at 100 s keeps the scene
    // until after 105 s.
    apfcEffectWaitTimestamp = GetWorld().Time().time + kApfcHold;
}

void GameControl::Update() {
    if (_isLoadingBackground) return;
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    RunPauseGuide();
    FollowVideo(false);
    _rollingScore = RollScore(_rollingScore, targetScore, dt);
    if (score && !_scoreControled) {
        // The buffer is reused from frame to frame and the label is written only when its text
        // changes. A rolling score of 9500.7 shows as 0009500.
        scoreText_.clear();
        fmt::format_to(std::back_inserter(scoreText_), "{:07d}", static_cast<int>(_rollingScore));
        if (score->Text() != scoreText_) score->SetText(scoreText_);
    }
    if (comboNumber && comboNumber->GetObject().ActiveInHierarchy()) comboNumber->SetNumber(hit);
    // One frame after the start the bottom number shows the whole score still to be had.
    if (borderFrames_ >= 0 && borderFrames_-- == 0 && borderNumber) borderNumber->SetNumber(kFullScore);
    _life = std::clamp(_life, 0, kFullLife);
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const bool specialLifebar = info != nullptr && info->IsSpecialLifebar();
    // With a special life bar the ordinary one is left alone; with life type None it is hidden
    // once.
    if (!specialLifebar && lifeBarDisplayManager) {
        if (LifeType() == LifeTypeEnum::None) {
            if (lifeBarDisplayManager->GetObject().ActiveSelf()) lifeBarDisplayManager->GetObject().SetActive(false);
        } else {
            lifeBarDisplayManager->SetValue(_life);
        }
    }
    if (fadeFrames_ > 0 && enhancedAudioSource) {
        --fadeFrames_;
        auto& voice = enhancedAudioSource->Voice();
        voice.SetVolume(std::max(0.0f, voice.Volume() - kFadeStep));
    }
    // A plugin that decides the end bypasses the check below completely: neither the ordinary life
    // rule nor the end of the song ends such a play.
    if (playModePlugin != nullptr && playModePlugin->DecidesEnd()) {
        if (endLatch_.Started()) return;
        if (playModePlugin->CanDie()) {
            // Latched before Fail, so the next frame returns at the test above and the ending is
            // not started twice.
            endLatch_.Latch();
            Fail();
        } else if (playModePlugin->IsEnded()) {
            // Sums the frame times in which the plugin reports its end; the play leaves once they
            // reach 14 s.
            obsBackTime_ += dt;
            if (obsBackTime_ >= kObservatoryOutro && endLatch_.Latch()) StartRoutine(EndOfPlay());
        }
        return;
    }
    if (!enhancedAudioSource) return;
    EnhancedAudioSource& song = enhancedAudioSource->Song();
    EndCheck frame;
    frame.life = _life;
    frame.battle = GlobalStaticInfo::IsBattleScene;
    frame.specialLifebar = specialLifebar;
    // Life is ignored in the Pln show on difficulty 0. A missing difficulty becomes -1, so it is
    // not mistaken for 0.
    frame.lifeIgnored = stageShow != nullptr && stageShow->CurrentSong() == TrackMark::Pln &&
                        info != nullptr && info->SelectedTrackAndChart().second.value_or(-1) == 0;
    frame.logicallyPlaying = song.isLogicallyPlaying();
    frame.sourcePlaying = song.isInternalSourcePlaying();
    frame.sourceHasClip = song.HasClip();
    frame.loadingBackground = _isLoadingBackground;
    switch (endLatch_.Check(frame)) {
        case EndAction::None:
            // The video may start only here, with the song logically playing, so a paused play or
            // one that has not begun does not set it off.
            if (!frame.lifeIgnored && frame.logicallyPlaying) FollowVideo(true);
            break;
        case EndAction::Fail: Fail(); break;
        case EndAction::End: StartRoutine(EndOfPlay()); break;
        case EndAction::EndUncleared:
            log::Warning("the song has no clip: the play ends uncleared");
            // Cleared before the routine starts, since EndOfPlay branches on it first.
            _clear = false;
            StartRoutine(EndOfPlay());
            break;
    }
    // A lost battle is noted apart from `_clear`. EndOfPlay needs both for the record's clear
    // mark, but picks the transition from `_clear` alone.
    if (endLatch_.BattleLost()) _battleClear = false;
}

void GameControl::RunPauseGuide() {
    if (!pauseGuide.hasBeenRead || !enhancedAudioSource) return;
    PauseGuideCheck check;
    check.pausingAllowed = !_disablePausing;
    check.logicallyPlaying = enhancedAudioSource->Song().isLogicallyPlaying();
    check.activatedThisPlay = guideActivated_;
    check.battle = GlobalStaticInfo::IsBattleScene;
    check.calibration = SelectedTrack() == kCalibrationTrack;
    // These tests come first so that `hasBeenRead` is not asked in every frame; it is called only
    // when nothing else rules the guide out.
    if (!check.pausingAllowed || !check.logicallyPlaying || check.activatedThisPlay || check.battle || check.calibration) {
        return;
    }
    check.read = pauseGuide.hasBeenRead();
    if (!ShouldStartPauseGuide(check)) return;
    // Set before the presses, so the guide is tried once a play even if ClickPause turns them
    // down.
    guideActivated_ = true;
    // Both button indices are pressed in the same frame and so reach `pauseDetector_` with the
    // same time. Without `logicOk` they pass under the same rule as the player's own timing
    // allows: the song must be sounding, or the judge clock still below zero.
    ClickPause(0, false);
    ClickPause(1, false);
    StartRoutine(ShowPauseGuide());
}

Routine GameControl::ShowPauseGuide() {
    co_await Seconds(kGuideDelay);
    if (pauseGuide.activate) pauseGuide.activate();
}

void GameControl::ChangeLifeBarType(int targetType) {
    // With a life bar the change is left to it. Without one the type is set directly, and a target
    // other than 0 or 1 changes nothing.
    if (lifeBarDisplayManager) {
        lifeBarDisplayManager->ChangeLifeBarType(targetType);
    } else if (targetType == 1) {
        SetLifeType(LifeTypeEnum::VODEDADAVUZ);
    } else if (targetType == 0) {
        SetLifeType(LifeTypeEnum::Default);
    }
}

// Zero stands for no save, no selection holder and no earlier record alike.
int GameControl::MyBestScore() const {
    StorageService* storage = GetWorld().TryService<StorageService>();
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (storage == nullptr || storage->save == nullptr || info == nullptr) return 0;
    const auto [track, difficulty] = info->SelectedTrackAndChart();
    const BestScoreRecord best =
        storage->BestScore().QueryHighScore(ChartAddressOf(track.value_or(""), difficulty.value_or(0)));
    return best ? best->score : 0;
}

void GameControl::Fail() {
    // With `_clear` off, EndOfPlay skips its hold and goes straight on, while Update lowers the
    // voice in the frames that remain.
    _clear = false;
    fadeFrames_ = kFadeFrames;
    StartRoutine(EndOfPlay());
}

void GameControl::ClickPause(int my, bool logicOk) {
    if (_disablePausing || SelectedTrack() == kCalibrationTrack) return;
    // In a battle a single press leaves the match, before the detector is asked.
    if (playModePlugin != nullptr && playModePlugin->IsBattle()) {
        playModePlugin->DisconnectAndLeave();
        return;
    }
    if (!enhancedAudioSource) return;
    EnhancedAudioSource& song = enhancedAudioSource->Song();
    const float now = static_cast<float>(GetWorld().Time().time);
    if (!pauseDetector_.Press(my, now)) return;
    log::Info("Pausing t: {:.1f} ip {}", JudgeClock(), song.isPlaying());
    // A sounding song can be paused at any time. In the silent lead-in it is logically playing but
    // not sounding, and then the judge clock must be below zero or the caller must pass `logicOk`.
    // OnAppPause does; OnAppFocus and the guide do not.
    const bool allowed = ((JudgeClock() < 0.0f || logicOk) && song.isLogicallyPlaying()) || song.isPlaying();
    if (!allowed) return;
    // Set only when the pause goes through; a refused press must not keep the intro from starting
    // the song.
    _initialPlaySuppressed = true;
    song.Pause();
    if (pausingProto) {
        pausingProto->SetActive(true);
        PausingPanel* panel = pausingProto->GetComponent<PausingPanel>();
        // A course cannot be retried from inside; the storm's first play can be neither retried nor left.
        bool retry = !GlobalStaticInfo::IsChallengeScene;
        bool leave = true;
        if (SelectedTrack() == kStormTrack) {
            StorageService* storage = GetWorld().TryService<StorageService>();
            // Without a save the storm counts as locked, so both buttons are hidden.
            const bool unlocked = storage != nullptr && storage->save != nullptr &&
                                  storage->TrackUnlock().IsAnyDifficultyUnlocked(kStormTrack);
            // Joined with the course rule above: an unlocked storm inside a course still offers no
            // retry.
            retry = retry && unlocked;
            leave = unlocked;
        }
        if (panel != nullptr && panel->retryButton) panel->retryButton->GetObject().SetActive(retry);
        if (panel != nullptr && panel->backButton) panel->backButton->GetObject().SetActive(leave);
    }
}

void GameControl::ChangeTime(float deltaSecond) {
    if (!enhancedAudioSource) return;
    EnhancedAudioSource& song = enhancedAudioSource->Song();
    // Starts the song again at a position relative to the present one, 0.1 s ahead; a negative
    // delta goes back.
    song.Play(song.time() + deltaSecond, kJumpLead);
}

void GameControl::Resume(double lead) {
    if (!enhancedAudioSource) return;
    enhancedAudioSource->Song().Unpause(lead);
    if (pausingProto) pausingProto->SetActive(false);
}

// True while a plugin decides the end or one of three set pieces runs. Leaving the application or
// losing focus then does not pause the play.
bool GameControl::AppEventsIgnored() const {
    if (playModePlugin != nullptr && playModePlugin->DecidesEnd()) return true;
    if (stageShow == nullptr) return false;
    const TrackMark show = stageShow->CurrentSong();
    return show == TrackMark::Aby || show == TrackMark::Pln || show == TrackMark::W4t;
}

void GameControl::OnAppPause(bool paused) {
    if (AppEventsIgnored()) return;
    // Acts on leaving only. Coming back resumes nothing; that goes through Resume.
    if (!paused || !enhancedAudioSource || !enhancedAudioSource->Song().isLogicallyPlaying()) return;
    log::Info("application paused while playing");
    ClickPause(0, true);
    ClickPause(1, true);
}

void GameControl::OnAppFocus(bool focused) {
    if (AppEventsIgnored()) return;
    // A battle ignores a lost focus, whereas OnAppPause has no such test and its presses can reach
    // DisconnectAndLeave.
    if (focused || GlobalStaticInfo::IsBattleScene || !enhancedAudioSource ||
        !enhancedAudioSource->Song().isLogicallyPlaying()) {
        return;
    }
    log::Info("focus lost while playing");
    ClickPause(0, false);
    ClickPause(1, false);
}

Routine GameControl::EndOfPlay() {
    World& world = GetWorld();
    if (_clear) {
        co_await Seconds(kClearHold);
        // Read after the one-second hold, so an effect that starts during that second is still
        // waited for. A time already past lets the play go on at once.
        const double until = apfcEffectWaitTimestamp;
        co_await Until{[&world, until] { return world.Time().time > until; }};
    }
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const auto [track, difficulty] =
        info != nullptr ? info->SelectedTrackAndChart() : std::pair<std::optional<std::string>, std::optional<int>>{};
    if (track.value_or("") == kCalibrationTrack) {
        // The calibration track returns to the scene the settings were opened from, leaving no
        // record, playtime or unlock behind.
        nextScene_ = handover::InGameSettings::FromScene;
        if (!nextScene_.empty()) world.Scenes().Load(nextScene_);
        co_return;
    }
    const std::string chartAddress = ChartAddressOf(track.value_or(""), difficulty.value_or(0));
    const bool clear = GlobalStaticInfo::IsBattleScene ? _battleClear && _clear : _clear;
    if (!judgeSystemWrap || judgeSystemWrap->Session() == nullptr) co_return;
    record_ = MakePlayRecord(OutcomeOf(*judgeSystemWrap->Session(), chartAddress, clear));
    if (info != nullptr) {
        // The results screen's item and the course list share this one copy; `record_` stays with
        // this object for the battle report.
        info->activeMarkItem = std::make_shared<BestScoreItem>(*record_);
        if (GlobalStaticInfo::IsChallengeScene) {
            // The life left is carried into the next song of the course. The inner max keeps the
            // upper bound from falling below 0, which std::clamp does not allow.
            info->challengeVariables.hp = std::clamp(_life, 0, std::max(0, info->challengeVariables.maxHp));
            GlobalStaticInfo::ChallengeScores.push_back(info->activeMarkItem);
        }
    }
    if (StorageService* storage = world.TryService<StorageService>(); storage != nullptr && storage->save != nullptr) {
        storage->Playtime().NewPlay(chartAddress, PlaytimeStorage::Seconds(PlaytimeToAdd(DrawClock())));
    }
    if (StorageService* storage = world.TryService<StorageService>(); storage != nullptr && storage->save != nullptr) {
        TrackUnlockStorage unlocks = storage->TrackUnlock();
        const std::string trackAddress = track.value_or("");
        // Reaching this point is enough; `_clear` is not asked. The unlock is written only if no
        // difficulty of that track is open yet.
        if (stageShow != nullptr && stageShow->CurrentSong() == TrackMark::Pln && difficulty.value_or(-1) == 0 &&
            !unlocks.IsAnyDifficultyUnlocked(kPlnShowTrack)) {
            unlocks.Unlock(kPlnShowTrack, kUnlockFirstThree);
        }
        if (GlobalStaticInfo::IsChallengeScene || GlobalStaticInfo::IsBattleScene) {
            constexpr int kMassive = 2;
            // Gathers the unlock state as it stands before any change for this play. A missing
            // difficulty goes in as -1 instead of passing for the first one.
            const CoursePlay play{trackAddress, difficulty.value_or(-1), trueScore,
                                  unlocks.IsAnyDifficultyUnlocked(trackAddress),
                                  unlocks.IsDifficultyUnlocked(trackAddress, kMassive)};
            if (CourseClearUnlocksMassive(play)) unlocks.Unlock(trackAddress, kUnlockFirstThree);
        }
    }
    // Comes after the playtime and unlock writes, so that the sync can take them along.
    if (endPorts.startSaveSync) endPorts.startSaveSync();
    if (!_clear) handover::UIManager::ChallengeOver = true;
    if (!GlobalStaticInfo::IsBattleScene) handover::UIManager::startOverridePN = std::pair{0, 3};
    // Judging stops here, after the record was made; the session stays readable for the facts
    // below.
    judgeSystemWrap->SetEnabled(false);
    const JudgeSession& judged = *judgeSystemWrap->Session();
    const PlayFacts facts{.clear = _clear,
                          .specialCVDec = judged.SpecialCVDec(),
                          .specialCVAll = judged.SpecialCVAll(),
                          .tslNotes = specialNotes.TSLNotes,
                          .tslAllHit = GlobalStaticInfo::TSLIsClear};
    // Asked only outside courses and battles. When it returns true the reward takes over, and
    // neither the transition nor the next scene is set here.
    if (!GlobalStaticInfo::IsChallengeScene && !GlobalStaticInfo::IsBattleScene && endPorts.doReward &&
        endPorts.doReward(facts)) {
        co_return;
    }
    if (GlobalStaticInfo::IsBattleScene && endPorts.battleDone) endPorts.battleDone(*record_);
    handover::TransitionVersioning::version =
        _clear ? handover::TransitionVersion::Clear : handover::TransitionVersion::Failed;
    // A course takes precedence over a battle if both flags are set.
    nextScene_ = GlobalStaticInfo::IsChallengeScene ? "Scenes/Challenge"
                 : GlobalStaticInfo::IsBattleScene  ? "Scenes/RankScenes"
                                                    : "Scenes/UI";
    if (world.Scenes().IsDefined(nextScene_)) world.Scenes().Load(nextScene_);
}

}  // namespace zv
