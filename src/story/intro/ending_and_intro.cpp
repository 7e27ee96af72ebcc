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
#include "engine/widgets/label.h"
#include "play/game_control.h"
#include "play/messenger.h"
#include "story/chapters/story_road.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace zv::story {

// ---- Ending -------------------------------------------------------------------------------------------------------

void EDScene::Start() {
    state = 0;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const bool replay = info && info->playFromScene == "Scenes/Settings";
    if (buttonObject) buttonObject->SetActive(replay);
    if (!video) {
        if (buttonObject) buttonObject->SetActive(true);
        return;
    }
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

// ---- Intro --------------------------------------------------------------------------------------------------------

namespace {
constexpr const char* kTutorialChart = "story/intro/tutorial";
}  // namespace

void IntroDevice::Start() {
    HasBeenIntoTutorial = false;
    if (noiseCanvas) noiseCanvas->SetActive(false);
    if (whiteWall) whiteWall->SetActive(false);
    if (blackWall) blackWall->SetActive(false);
    std::sort(timeline.begin(), timeline.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    StartRoutine(Prepare());
}

Routine IntroDevice::Prepare() {
    World& world = GetWorld();
    const std::string address = "/special/intro_bc";
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->SetSelectedTrackAndChart(address, 0);
    GameControl::SetLifeType(LifeTypeEnum::Default);
    std::string failure = "no asset system";
    if (Assets* assets = world.TryService<Assets>()) {
        ClipHandle music = assets->LoadClip(Paddr::Music(address));
        // The intro's own lesson over the intro song; without it, the song's first chart.
        const bool lesson = assets->Has(kTutorialChart);
        BytesHandle chart = assets->LoadBytes(lesson ? kTutorialChart : Paddr::Chart(address, EDifficulty::Detected));
        HasBeenIntoTutorial = lesson;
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
                Messenger::AudioHandle = music.Get();
            } catch (const std::exception& error) {
                failure = error.what();
            }
        }
    }
    if (ending_) co_return;
    if (!failure.empty() || !world.Scenes().IsDefined("GamePlay")) {
        // Without its song the intro cannot run: it ends at once, so that the player still reaches the title.
        log::Error("The intro cannot start: {}", failure.empty() ? "no play scene" : failure);
        IntroEnd();
        co_return;
    }
    world.Scenes().Load("Scenes/GamePlay", LoadMode::Additive);
    co_await NextFrame{};
    co_await NextFrame{};
    if (ending_) co_return;
    if (Scene* play = world.Scenes().Find("GamePlay")) {
        for (Object* root : play->Roots()) {
            if (GameControl* found = root->GetComponentInChildren<GameControl>(true)) game = found;
            if (Object* start = root->FindChild("Start Sfx")) start->SetActive(false);
        }
    }
    if (game) {
        game->_initialPlaySuppressed = true;
        game->_disablePausing = true;
        if (game->pauseCanvasObject) game->pauseCanvasObject->SetActive(false);
    }
    co_await NextFrame{};
    timelineTime_ = 0;
    StartRoutine(SkipButton());
}

Routine IntroDevice::SkipButton() {
    if (skipButton) skipButton->SetInteractable(true);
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
    if (ending_) return;
    if (game) game->_life = static_cast<int>(std::nearbyint(lifeBarManaged * 1000000.0f));
    if (timelineTime_ >= 0) {
        timelineTime_ += dt;
        while (nextStep_ < timeline.size() && timeline[nextStep_].time <= timelineTime_ && !ending_) {
            timeline[nextStep_++].action(*this);
        }
    }
    if (cleanup_ > 0) {
        cleanup_ -= dt;
        if (noiseCanvas && cleanup_ <= 0) noiseCanvas->SetActive(false);
    }
    if (hope_ > 0) {
        hope_ -= dt;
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

void IntroDevice::SetNoiseEnabled(bool on) {
    if (!ending_ && noiseCanvas) noiseCanvas->SetActive(on);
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
    cleanupTime_ = time;
    cleanup_ = time;
}

void IntroDevice::HopeTextAnimStart(float time) {
    if (ending_) return;
    hopeTime_ = time;
    hope_ = time;
}

void IntroDevice::OnSkip() {
    if (ending_) return;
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
    IntroDoneThisPlay = true;
    if (preferences) {
        preferences->SetInt("intro_done", 1);
        preferences->Save();
    }
    StartRoutine(EndingRoutine());
}

Routine IntroDevice::EndingRoutine() {
    World& world = GetWorld();
    game = nullptr;
    if (Scene* play = world.Scenes().Find("GamePlay")) world.Scenes().UnloadAsync(*play);
    if (blackWall) blackWall->SetActive(true);
    co_await RealSeconds(1.0f);
    for (int i = 0; i < 16; ++i) {
        world.MutableTime().timeScale = std::clamp(world.MutableTime().timeScale - 0.05f, 0.0f, 1.0f);
        co_await RealSeconds(0.03f);
    }
    world.MutableTime().timeScale = gravLow;
    if (whiteWall) whiteWall->SetActive(true);
    for (float t = 0; t < 1.0f; t += static_cast<float>(world.Time().unscaledDeltaTime) / gravTime) {
        world.MutableTime().timeScale = gravLow + t * (1 - gravLow);
        co_await NextFrame{};
    }
    world.MutableTime().timeScale = 1;
    co_await RealSeconds(waitTime);
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->isDynamicDazzleTitleMusicMute = true;
    if (road) road->GoTo("Scenes/TapToStart");
}

}  // namespace zv::story
