/*
 * Runs the start of the game as one chain of coroutines. Start launches Boot, which migrates the
 * offset, waits for the privacy routine, starts the sign-in, plays the two notices and then
 * creates the blackout, whose callback returns to _launchTTS to enable the title's opener.
 * Services that may be absent are looked up with TryService, and their step is skipped without
 * them. The notice images are held as Ref and tested again after waits, because they may go away
 * while a coroutine sleeps. The frame-rate measurement runs beside this chain, on its own
 * component.
 */
#include "front/boot/bootloader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>

#include "front/boot/front_services.h"
#include "base/log.h"
#include "core/logs/user_log.h"
#include "core/save/db_lifetime.h"
#include "core/scenes/scene_man.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preferences.h"
#include "engine/render/display_settings.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/scene/transform.h"
#include "i18n/language_switcher.h"
#include "online/client/online_client.h"
#include "online/signin/middleware_china_android.h"
#include "play/audio/audio_latency_bound_predictor.h"
#include "ui/dialogs/dialogs.h"

namespace zv {
namespace {

constexpr const char* kDialogHostScene = "Dialogs";  // the dialog host stands beside every scene of the game
constexpr double kFrameRateSettle = 0.5;             // seconds before the measurement starts
constexpr double kSlowFrame = 0.02;                  // frames this long or longer are waited out
constexpr int kDeviceTypePhone = 1;
constexpr int kLimit60 = 1;
constexpr int kLimit120 = 3;
// Process-wide rather than per Bootloader: a second visit to the boot scene must not connect the
// hooks again, or each load would be logged twice.
bool gHooksInstalled = false;

Preferences* PreferencesOf(World& world) { return world.TryService<Preferences>(); }
FrontServices* ServicesOf(World& world) { return world.TryService<FrontServices>(); }

// An empty routine, for a function that must return a Routine but has nothing to run.
Routine Nothing() { co_return; }

double LatencyBound(bool hitSoundsOn) { return AudioLatencyBoundPredictor::Predict(hitSoundsOn, false, {}); }

}  // namespace

// --- PerformanceInitializer ---------------------------------------------------------------------------------

void PerformanceInitializer::AtBoot(World& world, const DeviceInfo& device, Preferences& preferences) {
    // The error log files every level, so the line reaches it on every start without counting as a failure.
    log::Warning("This is Android Device ({0}/{1}) with {2} MB RAM", device.model, device.operatingSystem,
               device.memoryMegabytes);
    // The limit is inclusive: 3072 MB switches anti-aliasing off, at each start and over any
    // stored value; with more memory nothing is written.
    if (device.memoryMegabytes <= kLowMemoryMegabytes) _setAntiAliasing(world, preferences, 0);
}

void PerformanceInitializer::_setAntiAliasing(World& world, Preferences& preferences, int antiAliasing) {
    preferences.SetInt("global_anti_alias", antiAliasing);
    world.Service<DisplaySettings>().antiAliasing = antiAliasing;
}

void MigrateOffsetSetting(Preferences& preferences, double (*bound)(bool hitSoundsOn)) {
    // Without the old key there is nothing to move. The new key doubles as the mark that the move
    // was done, so the latency is never subtracted twice.
    if (!preferences.HasKey("global_ofs") || preferences.HasKey("global_ofs_set_v3")) return;
    // A missing volume counts as 1, so as hit sounds on. An old offset of 0.25 with a bound of
    // 0.10 then becomes 0.15.
    const bool vsNA = preferences.GetFloat("hitSoundVolume", 1.0f) > 0.01f;
    const double migrated = double(preferences.GetFloat("global_ofs")) - bound(vsNA);
    preferences.SetFloat("global_ofs_set_v3", float(migrated));
}

// --- Bootloader ---------------------------------------------------------------------------------------------

void Bootloader::InstallSceneHooks(World& world) {
    if (gHooksInstalled) return;
    gHooksInstalled = true;
    // The hooks stay for the whole process; the connections are never ended.
    static std::vector<Connection> hooks;
    hooks.push_back(world.Scenes().unloaded.Connect(
        [](Scene& scene) { log::Warning("Scene: {} is unloaded", scene.Name()); }));
    hooks.push_back(world.Scenes().loaded.Connect([](Scene& scene, LoadMode mode) {
        // Only a load adds the visit event; an unload is just logged.
        logs::UserLog::Add("visit", {scene.Name()});
        log::Warning("Scene: {} is loaded in {}", scene.Name(), mode == LoadMode::Additive ? "Additive" : "Single");
    }));
}

void Bootloader::OnCreated() {
    World& world = GetWorld();
    InstallSceneHooks(world);
    // The content-pack folders are made with the online client, before any scene.
    if (Preferences* preferences = PreferencesOf(world)) {
        if (const auto* device = world.TryService<DeviceInfo>()) PerformanceInitializer::AtBoot(world, *device, *preferences);
    }
}

void Bootloader::Start() { StartRoutine(Boot()); }

void Bootloader::Update() {
    // The row should be active exactly while no language is selected, so equal flags mean it is
    // out of date; SetActive is called only then, not every frame.
    if (languageButtons && languageButtons->ActiveSelf() == isLanguageSelected) {
        languageButtons->SetActive(!isLanguageSelected);
    }
}

int Bootloader::GameScenesLoaded() const {
    int count = 0;
    for (const Scene* scene : GetWorld().Scenes().Loaded()) {
        // A result of 1 means the boot scene stands alone; counting the dialog host would make it
        // look like a second game scene.
        if (scene->Name() != kDialogHostScene) ++count;
    }
    return count;
}

Routine Bootloader::Boot() {
    World& world = GetWorld();
    Preferences* preferences = PreferencesOf(world);
    FrontServices* services = ServicesOf(world);
    isLanguageSelected = true;
    if (preferences) MigrateOffsetSetting(*preferences, &LatencyBound);
    co_await PrivacyRoutine();
    // Comes after the privacy routine, which ends only when its dialog, if shown, has closed.
    if (services && services->online && services->online->signin) services->online->signin->Init();

    // A run without a save service counts as having no old save.
    const bool noOldSave = !services || !services->db || !std::filesystem::exists(services->db->DbPath());
    const int scenes = GameScenesLoaded();
    // The language is asked for only on a first run: no save file, no second game scene and no
    // intro_done key. Without preferences the buttons stay hidden.
    if (noOldSave && scenes == 1 && preferences && !preferences->HasKey("intro_done")) isLanguageSelected = false;
    if (scenes > 1) co_return;  // opened beside another scene: no notices, no hand-over

    co_await EarphoneNotice();
    // Created in the persistent scene so that it is not unloaded together with the boot scene.
    Object& black = SceneMan::blackoutTemplate ? SceneMan::blackoutTemplate.Instantiate(world.Scenes().Persistent())
                                               : world.CreateObject("Blackout", &world.Scenes().Persistent());
    Blackouter* blackouter = black.GetComponent<Blackouter>();
    if (!blackouter) blackouter = &black.AddComponent<Blackouter>();
    Ref<Bootloader> self = this;
    // The callback may run after this component is gone, so it holds a Ref and checks it. It is a
    // plain function that returns a routine, not a coroutine itself, so no suspended frame depends
    // on its captures.
    blackouter->afterAct = [self]() -> Routine {
        if (!self) return Nothing();
        return self->_launchTTS();
    };
}

Routine Bootloader::PrivacyRoutine() {
    Preferences* preferences = PreferencesOf(GetWorld());
    if (preferences && preferences->GetInt("privacy_accept", 0) <= 0 && ui::Dialogs::Instance()) {
        // It closes only on acceptance; declining quits the application.
        co_await ui::Dialogs::Privacy(nullptr);
    }
    if (preferences) preferences->SetInt("privacy_accept", 1);
    FrontServices* services = ServicesOf(GetWorld());
    // The boot does not depend on analytics: a start that throws is logged and the sequence goes
    // on.
    try {
        if (services && services->analytics) {
            services->analytics->Init("Zorvane", services->analyticsAppKey, services->analyticsChannel,
                                      kDeviceTypePhone, "");
        }
    } catch (const std::exception& error) {
        log::Warning("The analytics SDK did not start: {}", error.what());
    }
}

Routine Bootloader::FadeIn(Ref<Image> image) {
    float t = 0.0f;
    // Alpha rises as t / 0.7, so 0.35 s gives 0.5. The last pass stays below 1, hence the
    // assignment after the loop. A missing image does not shorten the wait.
    while (t < kNoticeFade) {
        if (image) image->color.a = t / kNoticeFade;
        t += float(GetWorld().Time().deltaTime);
        co_await NextFrame{};
    }
    if (image) image->color.a = 1.0f;
}

Routine Bootloader::EarphoneNotice() {
    Assets& assets = GetWorld().Service<Assets>();
    SpriteHandle picture = assets.LoadSprite(kEarphoneKey);
    // Waiting here keeps the loading time out of the fade. If the picture is not ready afterwards
    // no sprite is set, but the fades and the hold still run.
    co_await picture;
    if (earphoneImage) {
        earphoneImage->color.a = 0.0f;
        if (picture.Ready()) earphoneImage->SetSprite(picture.Get());
        earphoneImage->GetObject().SetActive(true);
    }
    co_await FadeIn(earphoneImage);
    co_await RealSeconds{kNoticeHold};
    float t = kNoticeFade;
    while (t > 0.0f) {
        if (earphoneImage) earphoneImage->color.a = t / kNoticeFade;
        // Counts unscaled time, whereas FadeIn counts scaled time.
        t -= float(GetWorld().Time().unscaledDeltaTime);
        co_await NextFrame{};
    }
    if (earphoneImage) {
        earphoneImage->color.a = 0.0f;
        // Taken off the image before Release, so the image does not go on using a picture whose
        // handle has been given up.
        earphoneImage->SetSprite(nullptr);
    }
    picture.Release();
    // Chained from here, so the single co_await in Boot covers both notices.
    co_await EpilepsyNotice();
}

Routine Bootloader::EpilepsyNotice() {
    Preferences* preferences = PreferencesOf(GetWorld());
    const std::string language = preferences ? preferences->GetString("language", "en") : std::string("en");
    // The key is, for example, epilepsy/en, which is also the one used when no language is stored.
    SpriteHandle picture = GetWorld().Service<Assets>().LoadSprite(kEpilepsyPrefix + language);
    co_await picture;
    if (epilepsyImage) {
        epilepsyImage->color.a = 0.0f;
        if (picture.Ready()) epilepsyImage->SetSprite(picture.Get());
        epilepsyImage->GetObject().SetActive(true);
    }
    co_await FadeIn(epilepsyImage);
    co_await RealSeconds{kNoticeHold};
    // The picture stays until the blackout covers the screen.
    _toUnload = picture;
}

Routine Bootloader::_launchTTS() {
    if (_toUnload.Valid()) _toUnload.Release();
    // Enabling it is what opens the title, through the startingCall set when the scene was built.
    if (commonEvents) commonEvents->SetEnabled(true);
    co_return;
}

void Bootloader::OnPressLanguage(const std::string& langStr) {
    // Only the first press counts; later ones arrive with the flag already set.
    if (isLanguageSelected) return;
    try {
        if (auto* switcher = i18n::I18nLanguageSwitcher::Instance()) switcher->SetLanguage(i18n::StringToLang(langStr));
    } catch (const std::exception& error) {
        log::Warning("language {} not selected: {}", langStr, error.what());
    }
    // Set even when the switch above threw, so Update hides the buttons in that case too.
    isLanguageSelected = true;
}

// --- TargetFrameRateCalculator ------------------------------------------------------------------------------

int TargetFrameRateCalculator::Classify(double t) {
    // The boundaries lie between the frame times of neighbouring rates: 60 gives 16.7 ms and class
    // 0, 90 gives 11.1 ms and class 2, 120 gives 8.3 ms and class 4. The tests must run from the
    // longest time down, because the first match wins.
    if (t > 0.015) return 0;
    if (t > 0.012) return 1;
    if (t > 0.010) return 2;
    if (t > 0.009) return 3;  // the 100 class: between the 90 and 120 boundaries
    if (t > 0.008) return 4;
    if (t > 0.0065) return 5;
    if (t > 0.0055) return 6;
    return 7;
}

int TargetFrameRateCalculator::Winner(const std::array<int, 8>& counts) {
    int best = 0;
    for (int i = 1; i < int(counts.size()); ++i) {
        // Strictly greater: five samples in class 0 and five in class 4 give 0, so an even split
        // leads to the 60 limit.
        if (counts[size_t(i)] > counts[size_t(best)]) best = i;
    }
    return best;
}

void TargetFrameRateCalculator::Start() {
    if (!needRun) return;
    needRun = false;
    // A lower cap would lengthen the measured frames and hide a faster display.
    GetWorld().Service<DisplaySettings>().targetFrameRate = 240;
    StartRoutine(CheckFrameRate());
}

Routine TargetFrameRateCalculator::CheckFrameRate() {
    World& world = GetWorld();
    Preferences* preferences = PreferencesOf(world);
    // A stored limit ends the routine here, so an earlier value is never overwritten.
    if (!preferences || preferences->HasKey("global_frame_rate_limit")) co_return;
    co_await Seconds{kFrameRateSettle};
    co_await NextFrame{};
    while (world.Time().deltaTime >= kSlowFrame) co_await NextFrame{};
    // Only the first sample is sure to be shorter than kSlowFrame; a later slow frame counts in
    // class 0.
    frameRateCheckTimes.fill(0);
    for (int i = 0; i < kSamples; ++i) {
        const double t = world.Time().deltaTime;
        ++frameRateCheckTimes[size_t(Classify(t))];
        durations.push_back(float(t));
        if (durations.size() > kKeptDurations) durations.pop_front();
        co_await NextFrame{};
    }
    DisplaySettings& display = world.Service<DisplaySettings>();
    // Any class above 0 chooses 120, even the one for 75; there is no middle choice. The
    // preference stores a code, 1 or 3, not the rate itself.
    if (Winner(frameRateCheckTimes) > 0) {
        display.targetFrameRate = 120;
        preferences->SetInt("global_frame_rate_limit", kLimit120);
    } else {
        display.targetFrameRate = 60;
        preferences->SetInt("global_frame_rate_limit", kLimit60);
    }
    log::Info("target frame rate {}", display.targetFrameRate);
}

void TargetFrameRateCalculator::Refresh() {
    const float sum = std::accumulate(durations.begin(), durations.end(), 0.0f);
    // Keeps the division below from running with no samples or with no time elapsed.
    if (durations.empty() || sum <= 0.0f) return;
    // Frames over total time: 30 frames in 0.5 s are 60 fps. An average of 59.94 is shown as 59
    // with a small .9, cut off rather than rounded.
    const float average = float(durations.size()) / sum;
    const int whole = int(average);
    const int tenth = int((average - float(whole)) * 10.0f);
    if (fps) fps->SetText(std::to_string(whole) + "<size=20>." + std::to_string(tenth) + " fps</size>");
    if (fill) {
        Transform& transform = fill->GetObject().GetTransform();
        glm::vec3 scale = transform.LocalScale();
        // The bar has its natural width at 60 fps; 120 stretches it to twice that, as nothing
        // limits it here.
        scale.x = average / 60.0f;
        transform.SetLocalScale(scale);
    }
}

}  // namespace zv
