// The settings screen, "Scenes/Settings": four tabs of cells on the settings panel (recommended presets, gameplay,
// graphics, other), the side menus' wiring, and the actions behind its buttons: the calibration game and screen,
// the intro and ending replays, the full resource check, and the account and support actions (gift codes, the
// error report, sign-out, outside pages).
#pragma once

#include "content/catalogue/difficulty.h"
#include "engine/net/http_client.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {
class Object;
class World;
}  // namespace zv

namespace zv::ui {

class GenericSettingsPanel;
class ZorvaneCommonDialog;

// Where the error report goes and what it takes along; the game fills it once.
struct ReportSetup {
    std::string baseUrl;              // the report service
    std::filesystem::path cacheFolder;  // the archive is made here; the error logs lie here
    std::filesystem::path dataFolder;   // the old local save's files
    std::string uid, model, sys;
    net::HttpClient* http = nullptr;
    // Outside pages.
    std::string accountSiteUrl;
    std::string agreementSiteUrl;
    std::function<bool(const std::string& url)> openAddress;
    // Values that no report may carry (keys, tokens); each is masked wherever it occurs in the archive.
    std::function<std::vector<std::string>()> secrets;
};
[[nodiscard]] ReportSetup& TheReportSetup();

class SettingsBuilder : public Component {
public:
    static constexpr const char* kSceneName = "Settings";
    static constexpr const char* kCastTrack = "s/onlyonelight";
    static constexpr const char* kEndingTrack = "s/zorvanelanoche";

    std::array<Ref<Object>, 3> recommendSubcells;
    Ref<GenericSettingsPanel> panel;
    // The calibration song: its first chart is played by the calibration game.
    std::string calibrateSongAddress = "/special/calibration";
    // The screen's width / height, for the game-zone choice's default.
    float screenAspect = 16.0f / 9.0f;
    inline static std::string bugId;  // of the last report sent silently

    // The record sent first.
    struct Serial {
        std::string uid, pid, model, sys, createTime, content;
        [[nodiscard]] std::string ToJson() const;
    };
    struct ReturnSerial {
        std::optional<std::string> bug_id;
        std::optional<std::string> msg;
        // None when the text is not a JSON object.
        [[nodiscard]] static std::optional<ReturnSerial> Parse(const std::string& text);
    };

    void EnterCalibrateGame();
    // Loads one chart and its music for the play scene while the transition holds.
    static Routine _load(Ref<Object> worker, std::string address, EDifficulty difficulty);

    static void PushManaged();
    static void PushManagedSilently();
    static Routine Push();
    static Routine PushSilently();
    // Throws std::runtime_error when an entry cannot be added; the archive is closed either way.
    static void ZipFiles(const std::vector<std::filesystem::path>& paths, const std::filesystem::path& distZipPath);
    static Routine GiftCode(std::string code, float savedTimeScale);
    static Routine QolmGiftCode(std::string code, float savedTimeScale);
    // The dialog texts of a backend gift-code result.
    [[nodiscard]] static std::pair<const char*, const char*> GiftResultTexts(int code);
    // A code is sent when it has at least 6 UTF-16 units; surrounding blanks count.
    [[nodiscard]] static bool GiftCodeLongEnough(const std::string& code);
    // The report's upload path segment for a reply's id; none when the id is missing or names no segment.
    [[nodiscard]] static std::optional<std::string> ReportIdSegment(const std::optional<std::string>& id);
    [[nodiscard]] static std::string NewReportToken();
    [[nodiscard]] static std::string LocalMillisecondsNow();

    // The buttons of the last tab.
    void BackendGiftCode();
    void PublisherGiftCode();
    void SignOut();
    void OpenRename();
    void OpenPrivacy();
    void OpenAgreement();
    void ReplayIntro();
    void OpenCalibrationScreen();
    void FullResourceCheck();
    void ReplayEnding();

    [[nodiscard]] const char* TypeName() const override { return "SettingsBuilder"; }

protected:
    void OnCreated() override;

private:
    void Build();
    void WireSubMenus();
};

// Goes to a scene through the scene manager when there is one, else loads it at once.
void GoToScene(World& world, const std::string& scene, bool waitReady);

}  // namespace zv::ui
