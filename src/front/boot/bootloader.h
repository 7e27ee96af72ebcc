// The boot scene's script: process-wide scene hooks, device graphics defaults, the one migration of the old
// offset setting, the privacy consent with the analytics start, the publisher SDK, the two notice pictures
// (earphones, epilepsy warning) and the hand-over to the title behind a blackout. Also the one-time measurement
// that picks the default frame-rate limit.
#pragma once

#include <array>
#include <deque>
#include <string>

#include "engine/assets/assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class CommonEvents;
class Object;
class Image;
class Label;
class Preferences;
class World;
struct DeviceInfo;

// Graphics defaults by the device's memory.
class PerformanceInitializer {
public:
    static constexpr int kLowMemoryMegabytes = 3072;  // at or below: no anti-aliasing

    static void AtBoot(World& world, const DeviceInfo& device, Preferences& preferences);
    static void _setAntiAliasing(World& world, Preferences& preferences, int antiAliasing);
};

// The old offset ("global_ofs") held the output latency; the new one ("global_ofs_set_v3") does not. Moves it
// once; later starts change nothing. `bound` is the latency bound for a hit-sound volume flag.
void MigrateOffsetSetting(Preferences& preferences, double (*bound)(bool hitSoundsOn));

class Bootloader : public Component {
public:
    static constexpr float kNoticeFade = 0.7f;  // seconds of a notice's fade
    static constexpr float kNoticeHold = 1.6f;  // seconds of real time a notice stays
    static constexpr const char* kEarphoneKey = "earphone/cnandroid";
    static constexpr const char* kEpilepsyPrefix = "epilepsy/";
    static constexpr const char* kTitleScene = "Scenes/TapToStart";

    Ref<Image> earphoneImage;
    Ref<Image> epilepsyImage;
    Ref<CommonEvents> commonEvents;  // disabled until the hand-over; its start opens the title
    Ref<Object> languageButtons;     // shown while the language may still be chosen
    bool isLanguageSelected = true;
    SpriteHandle _toUnload;

    Routine EarphoneNotice();
    Routine EpilepsyNotice();
    void OnPressLanguage(const std::string& langStr);
    Routine _launchTTS();

    // Installs the log lines and the "visit" event of every scene load and unload, once for the process.
    static void InstallSceneHooks(World& world);

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override;

private:
    Routine Boot();
    Routine PrivacyRoutine();
    Routine FadeIn(Ref<Image> image);
    // Whether this is the only scene of the game that is loaded (the dialog host does not count).
    [[nodiscard]] int GameScenesLoaded() const;
};

// Picks 60 or 120 frames a second once, on a device that never stored a limit.
class TargetFrameRateCalculator : public Component {
public:
    static constexpr std::array<int, 8> fpsList{60, 75, 90, 100, 120, 144, 160, 240};
    static constexpr int kSamples = 10;
    static constexpr size_t kKeptDurations = 30;
    inline static bool needRun = true;

    std::array<int, 8> frameRateCheckTimes{};
    std::deque<float> durations;
    Ref<Label> fps;
    Ref<Image> fill;

    // The class of one frame time: 0 (60) to 7 (240).
    [[nodiscard]] static int Classify(double seconds);
    // The class with the most samples; on a tie the lower class.
    [[nodiscard]] static int Winner(const std::array<int, 8>& counts);
    void Refresh();

protected:
    void Start() override;

private:
    Routine CheckFrameRate();
};

}  // namespace zv
