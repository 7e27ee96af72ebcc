/*
 * Takes the player from the chosen chart to a running play. Enabling the panel fills its texts and
 * either starts the load at once or, when a check or an intro video is due, leaves that to the
 * animator's events. Those events pass through the video and end, by one of two ways, in the same
 * guarded load. The load leaves chart, song and life rule in static holders that the next scene
 * can reach, then hands over to a static launch step that needs nothing of this component. A
 * failure after the load has begun shows a dialog and goes back to the UI scene.
 */
#include "front/select/prepare_controller.h"

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/song_meta.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/storage_service.h"
#include "core/scenes/scene_man.h"
#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "front/select/front_ports.h"
#include "front/select/reward_wiring.h"
#include "front/select/select_look.h"
#include "play/game_control.h"
#include "play/judge/judge_session.h"
#include "play/messenger.h"
#include "ui/common/rich_text_utils.h"
#include "ui/common/ui_manager.h"
#include "ui/common/ui_sound.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"

#include <algorithm>
#include <memory>

namespace zv::front {
namespace {

GlobalStaticInfo* Info() { return GlobalStaticInfo::Instance(); }

// A catalogue set in the ports wins over the common instance, so a run that brings its own
// catalogue is looked up consistently here and in the song list.
SongMeta* SongsOf(World& world) {
    if (FrontPorts* ports = FrontPortsOf(world); ports && ports->songs) return ports->songs;
    return SongMeta::CommonInstance();
}

// Both pointers lead into the catalogue and own nothing. A track with a null chart is possible:
// the address was found but has no chart of the chosen difficulty.
struct Selection {
    const SongMeta::Item* track = nullptr;
    const SongMeta::Chart* chart = nullptr;
};

// Turns the address and difficulty number that the song list stored with
// `SetSelectedTrackAndChart` into catalogue entries. Anything missing on the way leaves the rest
// null, so callers test both fields before use.
Selection Selected(World& world) {
    Selection s;
    GlobalStaticInfo* info = Info();
    SongMeta* songs = SongsOf(world);
    if (!info || !songs) return s;
    const auto [track, difficulty] = info->SelectedTrackAndChart();
    if (!track || !difficulty) return s;
    s.track = songs->FindTrack(*track);
    if (s.track) s.chart = ChartOfDifficultyOrNull(*s.track, EDifficulty(*difficulty));
    return s;
}

// Without a save this answers false, so the track counts as still locked.
bool AnyUnlocked(World& world, const std::string& track) {
    StorageService* storage = FrontStorage(world);
    return storage && storage->save && storage->TrackUnlock().IsAnyDifficultyUnlocked(track);
}

}  // namespace

// The track tests compare one address with different strings, so at most one of them applies. For
// "s/nwad" a progress of 99 gives NWAD and 100 gives Default.
LifeRule LifeRuleFor(const LifeRuleInputs& in) {
    LifeRule rule{LifeTypeEnum::Default};
    if (in.track == "s/nwad" && in.nwadProgress < 100) rule.type = LifeTypeEnum::NWAD;
    if (in.track == "s/cyberneticvampire") {
        // The separate flag tells "write false" from "leave the static alone". For this track a
        // progress of 98 writes true and 99 writes false; other tracks write nothing.
        rule.setsSuddenDeath = true;
        rule.suddenDeath = in.cvProgress < 99;
    }
    if (in.track == "s/zankyou404ddd" && in.dddLineChallenge) rule.type = LifeTypeEnum::DDDLine;
    if (in.track == "s/invertedparadise" && in.invertedParadiseChallenge) rule.type = LifeTypeEnum::InvertedParadise;
    return rule;
}

// With a bound of 0.5, an elapsed time of 0.2 gives a wait of 0.3, and 0.45 leaves 0.05, which is
// raised to 0.1. Should the elapsed time come out negative, the upper limit keeps the wait at 0.5.
double TopUpWait(double waitTimeLB, double elapsed) {
    const double x = waitTimeLB - elapsed;
    return x < 0.1 ? 0.1 : std::min(x, waitTimeLB);
}

// The names must match the events in the animation clips. Without an animator none is registered,
// and `OnEnabled` then reads VideoFirst as false.
void PrepareController::OnCreated() {
    if (Animator* a = animator.TryGet()) {
        a->OnEvent("VideoFirstShow", *this, &PrepareController::VideoFirstShow);
        a->OnEvent("AniOutAfterCheck", *this, &PrepareController::AniOutAfterCheck);
        a->OnEvent("LoadVideo", *this, &PrepareController::LoadVideo);
        a->OnEvent("TrackMetaAfterLoad", *this, &PrepareController::TrackMetaAfterLoad);
    }
}

// Fills the panel from the stored selection and decides who starts the load. With `NeedCheck` or
// VideoFirst on, `StartLoad` is left to the animation events; otherwise it is called at the end.
// Without a track or chart nothing is shown or started.
void PrepareController::OnEnabled() {
    const Selection s = Selected(GetWorld());
    if (!s.track || !s.chart) return;
    const auto setText = [](const Ref<Label>& label, const std::string& text) {
        if (Label* l = label.TryGet()) l->SetText(text);
    };
    const EDifficulty d = s.chart->difficulty;
    if (kit::PanelShape* back = difficultyBack.TryGet()) back->look = kit::PanelLook::Tinted(DifficultyColour(d));
    if (kit::CoverArt* art = coverArt.TryGet()) art->look = CoverLookOf(s.track->address);
    // The picture stays clear until `ShowCover` has its sprite; until then, or when the load
    // fails, the drawn cover art is what shows.
    if (Image* picture = cover.TryGet()) picture->color = kClear;
    if (Assets* assets = GetWorld().TryService<Assets>(); assets && assets->Has(Paddr::Cover(s.track->address))) {
        coverHandle_ = assets->LoadSprite(Paddr::Cover(s.track->address));
        StartRoutine(ShowCover());
    }
    if (Label* l = difficultyText.TryGet()) l->color = DifficultyColour(d);
    if (Label* l = levelText.TryGet()) l->color = DifficultyColour(d);
    if (Object* v = videoObject.TryGet()) v->SetActive(false);
    const std::string upper = kit::UpperAscii(std::string(FullName(d)));
    if (s.track->address == "s/wheelof4tune" && !AnyUnlocked(GetWorld(), s.track->address)) {
        NeedCheck = true;
        ui::PlayCue(ui::kCueConfirm);
        for (const Ref<Label>* l : {&illustrator, &levelDesigner, &title, &composer}) setText(*l, "???");
        setText(difficultyText, upper);
        setText(levelText, "???");
        if (kit::CoverArt* art = coverArt.TryGet()) art->look = UnknownCoverLook();
        return;
    }
    GlobalStaticInfo* info = Info();
    // `Reappearance` is the intro video switch that the song list writes. Clearing VideoFirst
    // makes `VideoOver` go straight to the load, because this panel has already shown the song's
    // details.
    if ((s.track->address == "s/zozuv" || s.track->address == "s/vodedadavuz") && info && info->Reappearance) {
        if (Animator* a = animator.TryGet()) a->SetBool("VideoFirst", false);
        NeedCheck = true;
    }
    ui::PlayCue(ui::kCueConfirm);
    setText(illustrator, s.track->illustrator);
    setText(levelDesigner, s.chart->noter);
    setText(title, s.track->title);
    setText(composer, s.track->musician);
    // A Chaotic chart shows no level number, so the label is emptied to remove what an earlier
    // chart may have left there.
    if (d == EDifficulty::Chaotic) {
        setText(difficultyText, upper);
        setText(levelText, "");
    } else {
        setText(difficultyText, upper);
        if (Label* l = levelText.TryGet()) l->SetText(ui::GetLevelRenderStringForTMP(l->size * 1.5f, s.chart->level, s.chart->isPlus));
    }
    const bool videoFirst = animator ? animator->GetBool("VideoFirst") : false;
    if (!NeedCheck && !videoFirst) StartLoad();
}

// Waits on a local copy of the handle. A sprite that fails to load changes nothing, and the
// picture stays clear.
Routine PrepareController::ShowCover() {
    const SpriteHandle handle = coverHandle_;
    co_await handle;
    if (handle.Ready()) {
        if (Image* picture = cover.TryGet()) {
            picture->SetSprite(handle.Get());
            picture->color = kWhite;
        }
    }
}

// Sets the flag that `VideoOver` reads: with it on, the song's details follow the video instead of
// the load.
void PrepareController::VideoFirstShow() {
    if (Animator* a = animator.TryGet()) a->SetBool("VideoFirst", true);
}

// For ordinary tracks the event passes without effect, since `OnEnabled` has already begun their
// load.
void PrepareController::AniOutAfterCheck() {
    if (!NeedCheck) return;
    if (Animator* a = animator.TryGet()) a->SetTrigger("VideoTrigger");
}

// Only three tracks have a video here. Any other track logs an error and returns without a load,
// so a further track that sets `NeedCheck` needs its own key in this chain.
void PrepareController::LoadVideo() {
    const Selection s = Selected(GetWorld());
    std::string key;
    const std::string track = s.track ? s.track->address : std::string();
    if (track == "s/wheelof4tune") {
        key = "video/w4t";
    } else if (track == "s/zozuv") {
        key = "video/zozuv";
    } else if (track == "s/vodedadavuz") {
        key = "video/vodedadavuz";
    } else {
        log::Error("未找到特殊歌曲目标视频: {}", s.track ? s.track->title : std::string());
        return;
    }
    StartRoutine(LoadVideoRoutine(key));
}

// The key is taken by value because the routine is still using it after the caller has returned.
Routine PrepareController::LoadVideoRoutine(std::string key) {
    Assets* assets = GetWorld().TryService<Assets>();
    if (assets && assets->Has(key)) {
        videoHandle_ = assets->LoadBytes(key);
        const BytesHandle handle = videoHandle_;
        co_await handle;
    }
    // A missing or broken video must not hold up the play, so it is treated as one that has just
    // ended.
    if (!videoHandle_.Ready() || !video) {
        log::Error("Failed to load video: {}", videoHandle_.Valid() ? videoHandle_.Error() : key + " is not in the catalog");
        VideoOver();
        co_return;
    }
    const std::string& text = *videoHandle_.Get();
    // The asset arrives as text, while the player is given bytes in a shared buffer; the content
    // is converted character by character, with the size unchanged.
    auto bytes = std::make_shared<std::vector<std::byte>>(text.size());
    std::transform(text.begin(), text.end(), bytes->begin(), [](char c) { return std::byte(c); });
    if (Object* v = videoObject.TryGet()) v->SetActive(true);
    video->Player().Open(bytes, key);
    log::Info("开始播放目标视频");
    if (Animator* a = animator.TryGet()) a->SetTrigger("VideoPlay");
    video->Player().Play();
    // Must be set before `WatchVideo` starts, as that routine stops waiting as soon as the flag is
    // false.
    videoListening_ = true;
    StartRoutine(WatchVideo());
}

// Waits until the video ends or fails, its surface disappears, or someone else has ended the
// listening.
Routine PrepareController::WatchVideo() {
    const Ref<VideoSurface> surface = video;
    const bool* listening = &videoListening_;
    co_await Until([&surface, listening] {
        if (!*listening) return true;
        VideoSurface* s = surface.TryGet();
        if (!s) return true;
        const video::VideoState state = s->Player().State();
        return state == video::VideoState::Ended || state == video::VideoState::Failed;
    });
    // The flag is tested again so that `VideoOver` does not run a second time when an earlier call
    // has already cleared it.
    if (videoListening_) VideoOver();
}

// Ends the listening first, then hides the picture. With VideoFirst on, the MetaShow trigger comes
// next and the load waits for `TrackMetaAfterLoad`; otherwise the load starts here.
void PrepareController::VideoOver() {
    videoListening_ = false;
    if (Object* v = videoObject.TryGet()) v->SetActive(false);
    if (animator && animator->GetBool("VideoFirst")) {
        animator->SetTrigger("MetaShow");
    } else {
        log::Info("视频正常结束播放,进入GamePlay场景");
        StartLoad();
    }
}

void PrepareController::TrackMetaAfterLoad() {
    log::Info("歌曲信息展示完毕,进入GamePlay场景");
    StartLoad();
}

// Several paths end here, and the flag lets just the first through. It is not reset, so a failed
// load is not repeated on the same panel.
void PrepareController::StartLoad() {
    if (loading_) return;
    loading_ = true;
    StartRoutine(Load());
}

// Awaits the chart, then the song, with the life rule worked out in between. Each failing exit
// releases the handles it still holds before `Fail` takes over.
Routine PrepareController::Load() {
    World& world = GetWorld();
    // Start of the span that `TopUpWait` counts; loading and the fixed pauses below are part of
    // it.
    const double started = world.RealSeconds();
    const Selection s = Selected(world);
    Assets* assets = world.TryService<Assets>();
    if (!s.track || !s.chart || !assets) {
        Routine fail = Fail("no track, chart or asset service for the play");
        co_await std::move(fail);
        co_return;
    }
    // The song is requested before the chart is awaited, so its load need not wait for the
    // parsing.
    ClipHandle audio = assets->LoadClip(Paddr::SelectedMusic(s.track->address, s.chart->overrideMusicAddress));
    BytesHandle chartText = assets->LoadBytes(Paddr::Chart(s.track->address, s.chart->difficulty));
    co_await chartText;
    if (!chartText.Ready()) {
        // Key and error text are read while the handle is still held; the release has to come
        // after.
        const std::string error = "the chart " + chartText.Key() + " did not load: " + chartText.Error();
        chartText.Release();
        audio.Release();
        Routine fail = Fail(error);
        co_await std::move(fail);
        co_return;
    }
    // The text is copied, so the asset can be released before the parser runs.
    const std::string text = *chartText.Get();
    chartText.Release();
    std::shared_ptr<Chart> chart;
    std::string parseError;
    // The parser reports bad input by throwing. Catching it here turns a broken chart into the
    // error dialog; without a chart the code below is not reached.
    try {
        ParsaZorv parser;
        parser.Execute(text);
        chart = std::shared_ptr<Chart>(std::move(parser.chart));
    } catch (const std::exception& e) {
        parseError = e.what();
    }
    if (!chart) {
        audio.Release();
        Routine fail = Fail("the chart of " + s.track->address + " does not parse: " + parseError);
        co_await std::move(fail);
        co_return;
    }
    co_await RealSeconds(0.1);
    co_await RealSeconds(0.4);

    StorageService* storage = FrontStorage(world);
    FrontPorts* ports = FrontPortsOf(world);
    LifeRuleInputs inputs;
    inputs.track = s.track->address;
    const int d = int(s.chart->difficulty);
    if (storage && storage->save) {
        inputs.nwadProgress = storage->Dict().GetNWADProgress(d);
        inputs.cvProgress = storage->Dict().GetCVProgress(d);
        // A challenge holds when the player wears exactly this character and skin and lacks the
        // achievement. If the ports cannot tell about achievements, it counts as not yet earned.
        const auto challenge = [&](const char* character, const char* skin, const char* achievement) {
            const std::string current = storage->Dict().CurrentCharacter().value_or("");
            const std::string currentSkin = storage->Dict().CurrentSkin().value_or("");
            const bool unlocked = ports && ports->isAchievementUnlocked && ports->isAchievementUnlocked(achievement);
            return current == character && currentSkin == skin && !unlocked;
        };
        inputs.dddLineChallenge = challenge("yun", "yun/dream", "GYunZankyou404");
        inputs.invertedParadiseChallenge = challenge("corian", "corian/dream", "GCorianInvertedParadise");
    }
    // Without a save both progress values stay 0, so "s/nwad" still gets NWAD and the sudden-death
    // track still gets its flag set to true.
    const LifeRule rule = LifeRuleFor(inputs);
    GameControl::SetLifeType(rule.type);
    if (rule.setsSuddenDeath) JudgeSession::SpecialCVSuddenDeath = rule.suddenDeath;
    Messenger::ChartHandle = chart;
    co_await audio;
    if (!audio.Ready()) {
        const std::string error = "the song " + audio.Key() + " did not load: " + audio.Error();
        audio.Release();
        Routine fail = Fail(error);
        co_await std::move(fail);
        co_return;
    }
    Messenger::AudioHandle = audio.Get();
    audio.Release();
    if (ports && ports->busy) {
        // The wait keeps a pointer to the port's function and asks it again each time, so the
        // ports object has to outlive the wait.
        const std::function<bool()>* busy = &ports->busy;
        co_await Until([busy] { return !(*busy)(); });
    }
    // The pauses above add up to 0.5 s, so the default bound is already used up and the minimum of
    // 0.1 s applies. A larger `waitTimeLB` still adds time.
    co_await RealSeconds(TopUpWait(waitTimeLB, world.RealSeconds() - started));
    ui::PlayCue(ui::kCuePress);
    Ref<ui::UIManager> manager = uiManager;
    if (ui::UIManager* m = manager.TryGet()) {
        m->TransitionFrom(m->PrepareCanvasGroup.TryGet());
        m->TransitionTo(5);
        m->IssueTransition();
    }
    GlobalStaticInfo::IsChallengeScene = false;
    // Connected before the launch, so that the end of this play finds the reward step in place.
    ConnectRewardStep(world);
    Object& blackout = world.CreateObject("Blackout");
    Object& screen = blackout.AddChild("Screen");
    // The black image is stretched by its anchors over the whole canvas, with no extra size. The
    // high sort order puts it above canvases of lower order, and as a raycast target it catches
    // pointer input.
    screen.AddComponent<Canvas>().sortOrder = 900;
    Image& black = screen.AddChild("Black").AddComponent<Image>();
    black.color = kBlack;
    black.raycastTarget = true;
    if (auto* rect = black.GetObject().GetComponent<RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
    }
    auto& blackouter = blackout.AddComponent<Blackouter>();
    World* w = &world;
    // Captures the world and the manager but not this component, which need not survive the
    // removal of the panels.
    blackouter.afterAct = [w, manager] { return Launch(*w, manager); };
    blackouter.blackin = false;
}

// Destroys the registered panel groups, lets five frame ends pass and then loads the play scene.
// It is static and works on its two arguments alone.
Routine PrepareController::Launch(World& world, Ref<ui::UIManager> manager) {
    if (ui::UIManager* m = manager.TryGet()) {
        for (const Ref<CanvasGroup>& group : m->registeredGroups) {
            if (CanvasGroup* g = group.TryGet()) world.Destroy(g->GetObject());
        }
    }
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    world.Scenes().Load("Scenes/GamePlay");
    co_await NextFrame{};
}

// Waits until the dialog is closed before changing scene. The override pair is written first,
// because the UI scene can only pick it up if it is there before loading.
Routine PrepareController::Fail(std::string what) {
    failed_ = true;
    log::Error("the play cannot start: {}", what);
    Routine dialog = ui::Dialogs::Confirm(ui::UiText("dialog_title_resource_error"),
                                          ui::UiText("dialog_body_resource_error_reload"), nullptr, "");
    co_await std::move(dialog);
    handover::UIManager::startOverridePN = std::pair{5, 2};
    if (SceneMan* man = SceneMan::Instance()) {
        man->IssueTransition("Scenes/UI", false);
    } else {
        GetWorld().Scenes().Load("Scenes/UI");
    }
}

// A non-zero token means the signal is already being listened to, so a second call adds nothing.
// The callback holds a `Ref` and does nothing once the component is gone.
void PrepareController::ListenForEventReady() {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (info == nullptr || qebToken_ != 0) return;
    const Ref<PrepareController> self(this);
    qebToken_ = info->OnQEBReady1Changed.Add([self](bool value) {
        if (PrepareController* prepare = self.TryGet()) prepare->QEBEnterGameScene(value);
    });
}

void PrepareController::QEBEnterGameScene(bool value) {
    if (!value) return;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // Listening ends before the signal is cleared, so the change made below does not come back to
    // this component.
    if (info && qebToken_ != 0) info->OnQEBReady1Changed.Remove(qebToken_);
    qebToken_ = 0;
    if (info) info->SetQEBReady1(false);
    log::Error("场景相关未被初始化");
    GetWorld().Scenes().Load("Scenes/GamePlay");
}

// Takes the callback off the shared info object, which can outlive this panel, and releases the
// cover and the video.
void PrepareController::OnDestroyed() {
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance(); info && qebToken_ != 0) {
        info->OnQEBReady1Changed.Remove(qebToken_);
    }
    qebToken_ = 0;
    coverHandle_.Release();
    if (videoHandle_.Valid()) {
        videoHandle_.Release();
        log::Info("已清除旧资源");
    }
}

}  // namespace zv::front
