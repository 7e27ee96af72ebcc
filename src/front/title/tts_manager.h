// The title screen: the chosen title background with its music, the version line and the consent toggle, and the
// start-up sequence a tap runs: the server-state check, the publisher sign-in, "/user/login" with its version gate,
// the once-per-process backend initialisation with its progress bar, and the way on to calibration, the first
// story section or the main menu. Also the old local save's migration routine, which no step calls.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/render/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "online/device/sdk_game_info.h"

namespace zv {

class Image;
class Label;
class Object;
class Toggle;
struct FrontServices;
namespace wire {
struct ServersInfo;
}

// How the version line looks over each title background.
struct VersionLineStyle {
    enum class Place { TopLeft, BottomLeft };
    Color color;
    Place place = Place::TopLeft;
    std::optional<Color> outline;
    glm::vec2 outlineDistance{0.0f};
};
// None for an index outside the table: the line keeps its look.
[[nodiscard]] std::optional<VersionLineStyle> VersionLineStyleOf(int backgroundIndex);

// The maintenance notice of the language ("zh", "tc", "en", "jp"; anything else English).
[[nodiscard]] std::string MaintenanceTip(const wire::ServersInfo& info, const std::string& language);
// The dialog body: the notice, the time line, start " - " end (or the undetermined text when the end is 0).
[[nodiscard]] std::string MaintenanceBody(const wire::ServersInfo& info, const std::string& language,
                                          const std::string& timeText, const std::string& undeterminedText);
// "yyyy/M/d HH:mm" of Unix seconds in the device's zone.
[[nodiscard]] std::string MaintenanceTime(std::int64_t unixSeconds);

class TTSManager : public Component {
public:
    static constexpr int API_VERSION = 79;
    static constexpr int kTitleBackgrounds = 15;
    static constexpr double kLoginTimeout = 10.0;
    static constexpr const char* kPrivacyKey = "privacy_accept_2";
    static constexpr const char* kBackgroundKey = "global_title_background";
    static constexpr float kProgressRaise = 50.0f;

    // The start-up sequence has completed once in this process.
    inline static bool anyTimeOk = false;

    // Scene references.
    std::string enterAudio = "sounds/ui_confirm";
    std::vector<std::string> bgms;  // music keys by background
    std::vector<Ref<Object>> backgroundObjects;
    std::vector<Ref<Object>> foregroundObjects;  // each with a child "Tap To Start"
    Ref<Object> DiePhoto;
    Ref<Label> versionText;
    Ref<Toggle> privacyToggle;
    Ref<Object> backendProgress;
    Ref<Image> backendProgressFill;
    Ref<Label> backendProgressText;

    bool loginLock = false;
    bool isTapToStarted = false;
    bool stopsOnError = false;
    float waitTimeSecond = 0.0f;
    std::optional<SdkGameInfo::UserInfo> userInfo;

    // Bound to the screen.
    void Login();
    void PrivacyToggled(bool isToggled);
    void ShowAgeNotice();
    void UploadDebugData();

    void TapToStart(bool needMigrate);
    Routine GetServersStates(std::string url, std::function<void(bool)> callback);
    Routine CriticalError(std::string msg);
    Routine CommonError(std::string msg);
    Routine MigrationError(std::string msg);
    Routine CheckUrl(std::string url, std::function<void(bool)> callback);

    // The once-per-process backend initialisation and the name prompt.
    Routine BackendInitialize();
    Routine SetUsername();
    Routine ChallengeInfo();
    // The old local save reconciled with its cloud copy, moved into the key-value save and uploaded.
    Routine CloudSavingSync(std::function<void(bool)> callback);

    [[nodiscard]] int BackgroundIndex() const { return backgroundIndex_; }
    // The scene the sequence chose last; empty until it chose one.
    [[nodiscard]] const std::string& NextScene() const { return nextScene_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    FrontServices* Services();
    Routine Attempt();
    Routine LoginRequest();
    Routine TapToStartRoutine();
    Routine FadeOutMusic();
    Routine PlayerName(std::string* name);
    void ApplyBackground();
    void GoToMenu();
    void Enter(const std::string& scene);
    void SetProgress(float fill, const std::string& text);
    void SetProgressKey(float fill, const char* key);
    [[nodiscard]] std::string Text(const std::string& key) const;

    int backgroundIndex_ = 0;
    audio::AudioSource music_;
    ClipHandle musicClip_;
    ClipHandle enterClip_;
    std::string nextScene_;
    // Whether the critical-error dialog already spoke for "/user/init_client" in this initialisation.
    bool initErrorShown_ = false;
};

}  // namespace zv
