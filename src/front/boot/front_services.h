// What the title, the menu and the album carousel reach of one run of the game, gathered in one world service
// that the app fills at start-up: the online client, the save, the progress rules, the skins, and small ports for
// what lives in layers above the front screens (the battle session, the story hand-over) or outside the game (the
// platform store page, the analytics and cloud-save stand-ins). Every pointer may be null in a test that does not
// need it; the screens then skip what it would have done.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/routine.h"

namespace zv {

class OnlineClient;
struct SaveState;
class DbLifetime;
class AchievementHooks;
class CheckRewardInvariance;
class PlayerHelper;
class SkinManager;
class Calendar;

// The online battle's session as the title and the menu see it. The app connects it to the battle session and
// its HTTP calls.
class BattleGate {
public:
    virtual ~BattleGate() = default;
    virtual void SetBattleToken(const std::string& token) = 0;
    [[nodiscard]] virtual std::string BattleToken() const = 0;
    // The battle server's maintenance end (Unix seconds) from the server-state document.
    virtual void SetMaintenanceEnd(std::int64_t endTime) = 0;
    virtual void SetMaintain(bool maintain) = 0;
    // The season query: lowers the busy overlay once when it starts, then reports whether a reply came.
    virtual void GetBattleSeasonInfo(const std::string& token, std::function<void(bool)> done) = 0;
    // The player's battle profile: raises the busy overlay while it runs.
    virtual void GetMoreBattleSeasonInfo(const std::string& token, std::function<void(bool)> done) = 0;

    [[nodiscard]] virtual int SeasonStatus() const = 0;  // 0 not started, 1 started, 2 ended
    [[nodiscard]] virtual std::int64_t SeasonEndTime() const = 0;
    [[nodiscard]] virtual bool IsMaintain() const = 0;
    [[nodiscard]] virtual bool IsBan() const = 0;
    [[nodiscard]] virtual std::int64_t EndTime() const = 0;  // maintenance or ban end; 0 none
    [[nodiscard]] virtual bool BattleOverNeedTips() const = 0;
    [[nodiscard]] virtual std::string CancelMatchReason() const = 0;
    // Lowers the after-battle notice and the opponent's online flag.
    virtual void ClearBattleOverTips() = 0;
};

// The platform's cloud key-value store as the title's migration sees it, holding the enciphered old local save
// under "db".
class TitleCloudSaving {
public:
    virtual ~TitleCloudSaving() = default;
    // The stored value, or none when there is none.
    [[nodiscard]] virtual std::optional<std::string> Read(const std::string& key) = 0;
    // Pushes the local file when it is newer than the cloud copy; sets *ok to the outcome.
    virtual Routine TrySilentPush(bool* ok) = 0;
    // Deciphers a cloud value into a file; false when it cannot.
    virtual bool DecryptToFile(const std::string& value, const std::filesystem::path& file) = 0;
};

class PlatformUser;  // the platform user service and its local-player slot

// The analytics SDK's start; a failure throws, and the boot only logs it.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Init(const std::string& activity, const std::string& appKey, const std::string& channel,
                      int deviceType, const std::string& pushSecret) = 0;
};

// What the story player is told before its scene is loaded.
struct StoryStart {
    std::string storyIndex;
    std::string storyTitle;
    std::optional<std::string> script;
    std::optional<std::string> hijack;  // the scene after the story
};

struct FrontServices {
    OnlineClient* online = nullptr;
    SaveState* save = nullptr;
    DbLifetime* db = nullptr;
    AchievementHooks* achievements = nullptr;
    CheckRewardInvariance* reconciliation = nullptr;
    PlayerHelper* player = nullptr;
    SkinManager* skins = nullptr;
    BattleGate* battle = nullptr;
    TitleCloudSaving* cloudSaving = nullptr;
    PlatformUser* platformUser = nullptr;
    AnalyticsSdk* analytics = nullptr;
    const Calendar* calendar = nullptr;

    std::string appVersion = "1.0.0";
    std::string stateDocumentUrl;  // the server-state document on the static content host
    std::string analyticsAppKey;   // 24 lower-case hex digits
    std::string analyticsChannel;
    std::filesystem::path cacheFolder;  // where the error logs lie

    std::function<void()> openStorePage;
    std::function<void()> reapplySkin;          // releases skin pictures and preloads the current skin
    std::function<Routine()> uploadBugReport;   // the settings screen's report upload
    std::function<void(StoryStart)> prepareStory;  // fills the story player's hand-over values
    std::function<void(const std::string& chapterKey)> enterChapter;
    // The text of a story script asset in the player's language; none when it is missing.
    std::function<std::optional<std::string>(const std::string& key)> storyScript;
};

}  // namespace zv
