/*
 * Plays the ending video and leads on when it stops, and runs the intro as a real play scene under
 * a list of timed steps. Prepare loads the chart and song, EnterPlay opens the play scene and
 * takes its controller, and Update then runs the steps, which may change the song or have Switch
 * replace the whole play. Chart and song reach the play through static handles in Messenger, so
 * they are set before the scene loads. IntroEnd is the one way out: it sets ending_, which turns
 * the step methods into no-ops and stops the routines after their waits, and EndingRoutine breaks
 * the wall and goes to the title.
 */
#include "story/intro/ending_and_intro.h"

#include "base/log.h"
#include "base/text_format.h"
#include "content/catalogue/asset_address.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "core/handover/global_static_info.h"
#include "engine/assets/assets.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/audio/mixer.h"
#include "engine/render/camera.h"
#include "play/audio/mixer_song_voice.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/messenger.h"
#include "play/views/play_hud.h"
#include "story/chapters/story_road.h"
#include "ui/widgets/theme.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace zv::story {

// ---- Ending -------------------------------------------------------------------------------------------------------

void EDScene::Start() {
    // 0 waits for the video to start, 1 is playing and 2 is over. Update only moves it forward,
    // which makes Back run once from there.
    state = 0;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const bool replay = info && info->playFromScene == "Scenes/Settings";
    if (buttonObject) buttonObject->SetActive(replay);
    if (!video) {
        if (buttonObject) buttonObject->SetActive(true);
        return;
    }
    // The callbacks may fire after this component is gone, so they hold a Ref and test it before
    // use instead of capturing a plain pointer.
    Ref<EDScene> self = this;
    video->onError = [self](const std::string&) {
        log::Warning("ED video error. Calling system video player.");
        if (self && self->buttonObject) self->buttonObject->SetActive(true);
    };
    video->Load("video/ed01", true, [self](bool ok, const std::string& error) {
        if (!self) return;
        if (!ok) {
            log::Error("Failed to load video: {}", error);
            if (self->buttonObject) self->buttonObject->SetActive(true);
            return;
        }
        self->loaded_ = true;
    });
}

void EDScene::Update() {
    if (!video) return;
    if (state == 0) {
        if (video->IsPlaying()) {
            state = 1;
        } else if (loaded_) {
            // A video that loaded but never starts leaves the way out open.
            sinceLoad_ += static_cast<float>(GetWorld().Time().unscaledDeltaTime);
            if (sinceLoad_ >= kStartWait && buttonObject && !buttonObject->ActiveSelf()) buttonObject->SetActive(true);
        }
    } else if (state == 1 && !video->IsPlaying()) {
        state = 2;
        Back();
    }
}

void EDScene::Back() {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // A replay started from the settings leaves the carnival signal and the title background
    // preference as they are; only the other way out writes them.
    if (info && info->playFromScene == "Scenes/Settings") {
        if (road) road->GoTo("Scenes/Menu");
        return;
    }
    if (info) {
        info->playFromScene = "ED";
        info->carnivalSignal = ECarnivalSignal::None;
    }
    if (preferences) preferences->SetInt("global_title_background", 1);
    if (road) road->GoTo("Scenes/UI");
}

// ---- Intro -------------------------------------------------------------------------------------------------------

namespace {
constexpr const char* kIntroSong = "/special/intro_bc";
constexpr float kCanvasPerUnit = 40.0f;  // canvas units of one world unit at the wall
constexpr float kWallDepth = 20.0f;      // where the projectiles start, in front of the wall

template <class T>
T* FindIn(Scene& scene) {
    for (Object* root : scene.Roots()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

float Random01(uint32_t& state) {
    // The step wraps modulo 2^32, and the top 24 bits divided by 2^24 give a value from 0 up to
    // but not including 1. The state moves on in place, so equal seeds give equal sequences.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
}
}  // namespace

void IntroDevice::Start() {
    HasBeenIntoTutorial = false;
    if (preferences) oldHiSpeed_ = preferences->GetFloat("global_speed_mult", 0.7f);
    if (noiseCanvas) noiseCanvas->SetActive(false);
    for (const Ref<Object>& object : {whiteWallBack, whiteWallFront, blackWall}) {
        if (object) object->SetActive(false);
    }
    // Update stops at the first step that is not due, so the steps have to be in time order.
    // std::sort does not keep the order of equal times; steps that depend on each other need
    // different ones.
    std::sort(timeline.begin(), timeline.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    StartRoutine(Prepare());
}

Routine IntroDevice::Prepare() {
    World& world = GetWorld();
    const std::string address = kIntroSong;
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->SetSelectedTrackAndChart(address, 0);
    GameControl::SetLifeType(LifeTypeEnum::Default);
    std::string failure = "no asset system";
    if (Assets* assets = world.TryService<Assets>()) {
        ClipHandle music = assets->LoadClip(Paddr::Music(address));
        BytesHandle chart = assets->LoadBytes(Paddr::Chart(address, EDifficulty::Detected));
        // Both loads are requested before the first wait, so neither has to finish before the
        // other begins.
        co_await chart;
        co_await music;
        failure.clear();
        if (!chart.Ready() || !music.Ready()) {
            failure = chart.Ready() ? music.Error() : chart.Error();
        } else {
            try {
                ParsaZorv parser;
                parser.Execute(*chart.Get());
                Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
                song_ = music.Get();
            } catch (const std::exception& error) {
                failure = error.what();
            }
        }
    }
    // The intro can be skipped while this routine waits, so ending_ is tested after the waits
    // before anything else is touched.
    if (ending_) co_return;
    if (!failure.empty() || !world.Scenes().IsDefined("GamePlay")) {
        // Without its song the intro cannot run: it ends at once, so that the player still reaches the title.
        log::Error("The intro cannot start: {}", failure.empty() ? "no play scene" : failure);
        IntroEnd();
        co_return;
    }
    co_await EnterPlay();
    if (ending_) co_return;
    // The play is loaded but stays hidden behind the black canvas until a step enables it. Setting
    // timelineTime_ to 0 is what lets Update begin with the steps.
    SetGameplaySceneEnabled(false);
    timelineTime_ = 0;
    StartRoutine(SkipButton());
}

// Opens the play scene under the intro with the chart and song of the hand-over, and takes hold of its controller.
Routine IntroDevice::EnterPlay() {
    World& world = GetWorld();
    // Set before the load so that the new play scene can find its song as it starts.
    Messenger::AudioHandle = song_;
    world.Scenes().Load("Scenes/GamePlay", LoadMode::Additive);
    co_await NextFrame{};
    co_await NextFrame{};
    if (ending_) co_return;
    game = nullptr;
    if (Scene* play = world.Scenes().Find("GamePlay")) {
        world.Scenes().SetActive(*play);
        for (Object* root : play->Roots()) {
            if (GameControl* found = root->GetComponentInChildren<GameControl>(true)) game = found;
            if (Object* start = root->FindChild("Start Sfx")) start->SetActive(false);
        }
    }
    if (game) {
        game->_initialPlaySuppressed = true;
        game->_disablePausing = true;
        if (game->pauseCanvasObject) game->pauseCanvasObject->SetActive(false);
        // A pending speed of 0 or less means that the chart keeps its own multiplier: SwitchChart
        // sets -1, SwitchChartFar 0.6.
        if (pendingHiSpeed_ > 0 && game->chart) game->chart->hiSpeedMultiplier = pendingHiSpeed_;
    }
    co_await NextFrame{};
}

Routine IntroDevice::SkipButton() {
    if (skipButton) skipButton->SetInteractable(true);
    // Fades in for 1 second, holds for 5 and fades out over 1.5, independent of the time scale.
    // Only skipAlpha_ is set here; Update puts it on the label. Halfway out, t = 0.75 gives 0.5.
    for (float t = 0; t < 1.0f; t += static_cast<float>(GetWorld().Time().unscaledDeltaTime)) {
        skipAlpha_ = t;
        co_await NextFrame{};
    }
    skipAlpha_ = 1;
    co_await RealSeconds(5.0f);
    for (float t = 0; t < 1.5f; t += static_cast<float>(GetWorld().Time().unscaledDeltaTime)) {
        skipAlpha_ = 1 - t / 1.5f;
        co_await NextFrame{};
    }
    skipAlpha_ = 0;
    if (skipButton) skipButton->SetInteractable(false);
}

void IntroDevice::Update() {
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    if (skipButtonText) skipButtonText->color = theme::kText.WithAlpha(skipAlpha_);
    // This runs before the ending_ test because the wall breaks after ending_ is set; moved below
    // it, the pieces would stand still.
    MoveShards(dt);
    if (ending_) return;
    // Until the ending the life is overwritten from here in each frame, whatever the play itself
    // has counted: 0.5 becomes 500000.
    if (game) game->_life = static_cast<int>(std::nearbyint(lifeBarManaged * 1000000.0f));
    if (timelineTime_ >= 0 && !switching_) {
        timelineTime_ += dt;
        // ending_ and switching_ are tested again after each action, since an action may itself
        // end the intro or switch the chart. The index moves on before the action runs, so a step
        // is not repeated after the switch.
        while (nextStep_ < timeline.size() && timeline[nextStep_].time <= timelineTime_ && !ending_ && !switching_) {
            timeline[nextStep_++].action(*this);
        }
    }
    if (cleanup_ > 0) {
        cleanup_ -= dt;
        // f falls from 1 to 0 over the cleanup time. It takes the noise from an alpha of 0.35 to
        // clear and counts the level text down from 20 to 1; the last frame also hides the canvas.
        const float f = std::max(cleanup_, 0.0f) / cleanupTime_;
        if (noiseCanvas) {
            if (auto* image = noiseCanvas->GetComponent<Image>()) image->color.a = 0.35f * std::clamp(f, 0.0f, 1.0f);
            if (cleanup_ <= 0) noiseCanvas->SetActive(false);
        }
        if (game) {
            if (Messenger* header = FindIn<Messenger>(*game->GetObject().GetScene())) {
                if (header->levelText) {
                    const int level = static_cast<int>(std::nearbyint(std::clamp(f, 0.0f, 1.0f) * 19.0f + 1.0f));
                    header->levelText->SetText(std::to_string(level));
                }
            }
        }
    }
    if (hope_ > 0) {
        hope_ -= dt;
        // The alpha falls from 255 to 0 and is formatted into the text as two hex digits: 1 second
        // left of 2 gives 127, "7F". The clamp keeps it at two digits, which with the terminator
        // just fill the buffer.
        const int alpha = std::clamp(static_cast<int>(hope_ / hopeTime_ * 255), 0, 255);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", alpha);
        if (hopeText && road) hopeText->SetText(FormatText(road->Text("intro_text_there_is_always_hope"), std::string(hex)));
    }
}

void IntroDevice::StartGameplay() {
    if (ending_ || !game) return;
    game->_initialPlaySuppressed = false;
    game->GameStart();
}

void IntroDevice::PauseGameplay() {
    if (ending_ || !game) return;
    game->ClickPause(0, true);
}

void IntroDevice::UnpauseGameplay() {
    if (ending_ || !game) return;
    game->Resume(0.5);
}

void IntroDevice::SetGameplaySceneEnabled(bool enable) {
    if (ending_) return;
    if (game && game->mainCamera) game->mainCamera->SetEnabled(enable);
    if (blackCanvas) blackCanvas->SetActive(!enable);
}

void IntroDevice::SetNoiseEnabled(bool on) {
    if (ending_ || !noiseCanvas) return;
    noiseCanvas->SetActive(on);
    // Cleanup may have faded the noise to nothing, so switching it on restores the alpha.
    if (auto* image = noiseCanvas->GetComponent<Image>(); image && on) image->color.a = 0.35f;
}

void IntroDevice::EnableProgress() {
    if (ending_ || !game) return;
    if (auto* progress = FindIn<GamePlayProgressIndicator>(*game->GetObject().GetScene())) {
        progress->GetObject().SetActive(true);
        progress->SetEnabled(true);
    }
}

void IntroDevice::ChangeAudio(const std::string& address) {
    if (ending_) return;
    // Counted here and not in the routine, so that a SwitchChart called right after already sees
    // the load as pending.
    ++songLoads_;
    StartRoutine(LoadSong(address));
}

// The address is taken by value because the coroutine can outlive the call, and a reference could
// dangle after the first wait.
Routine IntroDevice::LoadSong(std::string address) {
    // The count goes down however the load ends, so that a waiting switch goes on.
    struct Settled {
        explicit Settled(int& loads) : loads(loads) {}
        ~Settled() { --loads; }
        int& loads;
    };
    const Settled settled(songLoads_);
    Assets* assets = GetWorld().TryService<Assets>();
    if (!assets) {
        log::Warning("The intro keeps its song: no asset system for {}", address);
        co_return;
    }
    ClipHandle music = assets->LoadClip(address);
    co_await music;
    if (ending_) co_return;
    if (!music.Ready()) {
        log::Warning("The intro keeps its song: {}", music.Error());
        co_return;
    }
    song_ = music.Get();
    // A switch under way takes the song into its fresh play; the play it replaces keeps its own song, as a play
    // whose song stops underneath it would end.
    if (!switching_ && game && game->enhancedAudioSource) game->enhancedAudioSource->Voice().Source().SetClip(song_);
}

void IntroDevice::SwitchChart(const std::string& address) {
    if (ending_ || switching_) return;
    // Set before the routine starts: further requests are dropped and the timeline stands still
    // until Switch clears it.
    switching_ = true;
    pendingHiSpeed_ = -1;
    StartRoutine(Switch(address, false));
}

void IntroDevice::SwitchChartFar(const std::string& address) {
    if (ending_ || switching_) return;
    switching_ = true;
    pendingHiSpeed_ = 0.6f;
    GameControl::tutorialFlag = true;
    HasBeenIntoTutorial = true;
    StartRoutine(Switch(address, true));
}

// The old play goes and a fresh one opens with the new chart; the timeline waits until it plays.
Routine IntroDevice::Switch(std::string address, bool far) {
    World& world = GetWorld();
    Assets* assets = world.TryService<Assets>();
    std::shared_ptr<Chart> next;
    if (assets) {
        BytesHandle text = assets->LoadBytes(address);
        co_await text;
        // A song asked for just before the switch belongs to the fresh play.
        co_await Until([this] { return songLoads_ == 0; });
        if (text.Ready()) {
            try {
                ParsaZorv parser;
                parser.Execute(*text.Get());
                next = std::shared_ptr<Chart>(std::move(parser.chart));
            } catch (const std::exception& error) {
                log::Error("The intro cannot read the chart {}: {}", address, error.what());
            }
        } else {
            log::Error("The intro cannot load the chart {}: {}", address, text.Error());
        }
    }
    if (ending_) co_return;
    // If the chart could not be loaded or read, the old play stays and the timeline goes on with
    // it.
    if (next) {
        const bool cameraOn = !blackCanvas || !blackCanvas->ActiveSelf();
        Messenger::ChartHandle = next;
        game = nullptr;
        if (Scene* play = world.Scenes().Find("GamePlay")) world.Scenes().UnloadAsync(*play);
        SceneManager* scenes = &world.Scenes();
        // EnterPlay finds its scene by name, so the old GamePlay must be gone first or it could be
        // picked up again.
        co_await Until([scenes] { return scenes->Find("GamePlay") == nullptr; });
        if (ending_) co_return;
        co_await EnterPlay();
        if (ending_) co_return;
        ++switches_;
        SetGameplaySceneEnabled(cameraOn);
        if (game) {
            game->_initialPlaySuppressed = false;
            game->GameStart();
        }
    }
    (void)far;
    // Also reached when no new chart came, which frees the timeline. The early returns leave the
    // flag set, but by then ending_ has stopped the timeline.
    switching_ = false;
}

void IntroDevice::SetTutorialChartMultiSpeed(float hiSpeed) {
    if (ending_) return;
    if (preferences) oldHiSpeed_ = preferences->GetFloat("global_speed_mult", 0.7f);
    pendingHiSpeed_ = hiSpeed;
    GameControl::tutorialFlag = true;
    if (game && game->chart) game->chart->hiSpeedMultiplier = hiSpeed;
}

void IntroDevice::RevertTutorialChartMultiSpeed() {
    if (ending_) return;
    pendingHiSpeed_ = -1;
    if (game && game->chart) game->chart->hiSpeedMultiplier = oldHiSpeed_;
}

void IntroDevice::TutorialTap() {
    if (ending_) return;
    HasBeenIntoTutorial = true;
    GameControl::tutorialTapFlag = true;
}

void IntroDevice::ShowHint(const std::string& key) {
    if (!ending_ && hintText && road) hintText->SetText(key.empty() ? "" : road->Text(key));
}

void IntroDevice::Cleanup(float time) {
    if (ending_) return;
    // Update counts cleanup_ down and divides by cleanupTime_. A time of 0 or less does not start
    // the countdown, so the division never sees it.
    cleanupTime_ = time;
    cleanup_ = time;
}

void IntroDevice::FinalizeCleanup() {
    if (ending_ || !game) return;
    if (Messenger* header = FindIn<Messenger>(*game->GetObject().GetScene())) {
        if (header->difficultyText) header->difficultyText->SetText("AWAKEN");
    }
}

void IntroDevice::HopeTextAnimStart(float time) {
    if (ending_) return;
    hopeTime_ = time;
    hope_ = time;
}

void IntroDevice::OnSkip() {
    if (ending_) return;
    // Disabled while the question is open so that it cannot be asked twice; either answer enables
    // it again. Nothing here stops the timeline meanwhile.
    if (skipButton) skipButton->SetInteractable(false);
    log::Info("OnSkip");
    Ref<IntroDevice> self = this;
    if (!road) {
        IntroEnd();
        return;
    }
    road->Ask(road->Text("dialog_title_skip_intro"), road->Text("dialog_body_skip_intro"),
              [self] {
                  if (!self) return;
                  if (self->skipButton) self->skipButton->SetInteractable(true);
                  self->IntroEnd();
              },
              [self] {
                  if (self && self->skipButton) self->skipButton->SetInteractable(true);
              });
}

void IntroDevice::IntroEnd() {
    // Only the first end counts: the timeline and a second yes must not reach into the play being unloaded.
    if (ending_) return;
    ending_ = true;
    // The intro is marked as done, and the preference saved, before the ending animation, so
    // leaving the game during it does not lose the mark.
    IntroDoneThisPlay = true;
    GameControl::tutorialFlag = false;
    if (preferences) {
        preferences->SetInt("intro_done", 1);
        preferences->Save();
    }
    StartRoutine(EndingRoutine());
}

int IntroDevice::BrokenShards() const {
    // A negative age marks a piece still in the wall. BreakShardAt sets it to 0 and MoveShards
    // counts up from there, so pieces already hidden are counted too.
    return static_cast<int>(std::count_if(shards.begin(), shards.end(), [](const Shard& s) { return s.age >= 0; }));
}

// The piece of the wall nearest to where a projectile strikes breaks out, if it still stands.
void IntroDevice::BreakShardAt(glm::vec2 at) {
    Shard* nearest = nullptr;
    float best = 0;
    for (Shard& shard : shards) {
        if (shard.age >= 0) continue;
        const glm::vec2 d = shard.at - at;
        const float distance = d.x * d.x + d.y * d.y;
        if (nearest == nullptr || distance < best) {
            nearest = &shard;
            best = distance;
        }
    }
    if (nearest == nullptr) return;
    nearest->age = 0;
    // Up to 100 units of scatter on each axis are added to the piece's place. The piece then
    // drifts by 0.6 to 1.6 times that vector per second and turns at up to 270 degrees per second
    // either way. The braces fix the order of the two draws, which keeps the pattern repeatable.
    const glm::vec2 out = nearest->at + glm::vec2{Random01(seed_) - 0.5f, Random01(seed_) - 0.5f} * 200.0f;
    nearest->drift = out * (0.6f + Random01(seed_));
    nearest->spin = (Random01(seed_) - 0.5f) * 540.0f;
}

// Broken pieces fly at the camera: they grow, turn and drift outward until they leave the screen.
void IntroDevice::MoveShards(float dt) {
    for (Shard& shard : shards) {
        if (shard.age < 0 || !shard.object) continue;
        shard.age += dt;
        auto* rect = shard.object->GetComponent<RectTransform>();
        if (rect == nullptr) continue;
        // At an age of 1 second a piece is 2.8 times its size. The alpha below stays full until
        // about 0.83 seconds and reaches 0 at 2.5, so the image is already invisible when the
        // object is switched off after 3.
        const float grow = 1.0f + shard.age * 1.8f;
        rect->anchoredPosition = shard.at + shard.drift * shard.age;
        shard.object->GetTransform().SetLocalScale({grow, grow, 1});
        shard.object->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(shard.spin * shard.age), glm::vec3{0, 0, 1}));
        if (auto* image = shard.object->GetComponent<Image>()) image->color.a = std::clamp(1.5f - shard.age * 0.6f, 0.0f, 1.0f);
        if (shard.age > 3.0f) shard.object->SetActive(false);
    }
}

void IntroDevice::Shake(float amount) {
    if (!shaker) return;
    auto* rect = shaker->GetComponent<RectTransform>();
    if (rect == nullptr) return;
    // An amount of 1 moves the shaker by up to 60 units on each axis, and 0 puts it back at the
    // origin.
    const float reach = amount * 60.0f;
    rect->anchoredPosition = {(Random01(seed_) - 0.5f) * 2 * reach, (Random01(seed_) - 0.5f) * 2 * reach};
}

// Forty-eight projectiles strike the wall one after another, always in the same pattern, spiralling outward.
Routine IntroDevice::Debris() {
    for (int i = 0; i < 48; ++i) {
        // Shake draws from the same seed_ between the strikes, so each strike sets it anew;
        // otherwise the number of shakes would change the pattern.
        seed_ = static_cast<uint32_t>(i * 31 + 1337);
        const float angle = Random01(seed_) * 6.2831853f;
        const glm::vec2 c{std::cos(angle), std::sin(angle)};
        // The strike point moves outward with i. If velo2 were 28, the depth factor would be 20 /
        // 40 = 0.5, so strike 10 would land 200 units from the middle, shifted by up to 20 on each
        // axis.
        const glm::vec2 s{Random01(seed_) * 2 - 1, Random01(seed_) * 2 - 1};
        // The projectile flies in from in front of the wall; where it lands, the wall gives way.
        BreakShardAt((c * static_cast<float>(i) + s) * kCanvasPerUnit * (kWallDepth / static_cast<float>(velo2 + 12)));
        co_await Seconds(0.12f);
    }
}

Routine IntroDevice::EndingRoutine() {
    World& world = GetWorld();
    // ending_ is already set, so SetGameplaySceneEnabled and ShowHint do nothing from here on and
    // this routine sets the canvases and the hint itself.
    game = nullptr;
    if (Scene* play = world.Scenes().Find("GamePlay")) world.Scenes().UnloadAsync(*play);
    if (blackWall) blackWall->SetActive(true);
    if (blackCanvas) blackCanvas->SetActive(false);
    if (hintText) hintText->SetText("");
    if (whiteWallBack) whiteWallBack->SetActive(true);
    // The first projectile breaks the middle of the wall, the rest follow.
    BreakShardAt({0, 0});
    StartRoutine(Debris());
    Shake(shakePeak * 0.08f);
    co_await RealSeconds(1.0f);
    if (Assets* assets = world.TryService<Assets>(); assets && assets->Has("sounds/intro_shatter")) {
        if (auto* mixer = world.TryService<audio::Mixer>()) {
            ClipHandle shatter = assets->LoadClip("sounds/intro_shatter");
            co_await shatter;
            if (shatter.Ready()) mixer->PlayOneShot(shatter.Get(), 1.0f);
        }
    }
    co_await RealSeconds(0.1f);
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 0.05 take the time scale from 1 to about 0.2 in roughly half a second;
        // gravLow is then set outright.
        world.MutableTime().timeScale = std::clamp(world.MutableTime().timeScale - 0.05f, 0.0f, 1.0f);
        Shake(shakePeak * 0.08f);
        co_await RealSeconds(0.03f);
    }
    world.MutableTime().timeScale = gravLow;
    if (whiteWallFront) whiteWallFront->SetActive(true);
    if (whiteWallFrontLayerConst) whiteWallFrontLayerConst->color.a = 0;
    for (float t = 0; t < 1.0f; t += static_cast<float>(world.Time().unscaledDeltaTime) / gravTime) {
        world.MutableTime().timeScale = gravLow + t * (1 - gravLow);
        Shake(shakePeak * (t + 0.08f));
        if (whiteWallFrontLayerGaussian) {
            // The white glow follows the shaking wall and swells until it covers the screen.
            const float scale = std::pow(48.0f, 2 * t * t);
            // The scale of 48 to the power of 2t² is 1 at the start, about 6.9 at t = 0.5 and
            // close to 2304 at the end.
            whiteWallFrontLayerGaussian->GetObject().GetTransform().SetLocalScale({scale, scale, 1});
            if (shaker) {
                if (auto* from = shaker->GetComponent<RectTransform>()) {
                    if (auto* to = whiteWallFrontLayerGaussian->GetObject().GetComponent<RectTransform>()) {
                        to->anchoredPosition = from->anchoredPosition;
                    }
                }
            }
        }
        co_await NextFrame{};
    }
    world.MutableTime().timeScale = 1;
    Shake(0);
    for (float t = 0; t < whiteWallEnterTime; t += static_cast<float>(world.Time().deltaTime)) {
        if (whiteWallFrontLayerConst) whiteWallFrontLayerConst->color.a = t / whiteWallEnterTime;
        co_await NextFrame{};
    }
    // The fade stops just short of 1, and a whiteWallEnterTime of 0 skips it altogether; both end
    // in full white here.
    if (whiteWallFrontLayerConst) whiteWallFrontLayerConst->color.a = 1;
    co_await RealSeconds(waitTime);
    SceneManager* scenes = &world.Scenes();
    // The title has to wait until GamePlay, whose unload was requested at the start of this
    // routine, is really gone.
    co_await Until([scenes] { return scenes->Find("GamePlay") == nullptr; });
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->isDynamicDazzleTitleMusicMute = true;
    if (road) road->GoTo("Scenes/TapToStart");
}

}  // namespace zv::story
