// The hidden-track gates: the password panel that plays "s/stormyrage", and the in-game browser whose secret word
// reveals a claimable background and whose event page takes access codes. Both compare digests, never words; the
// expected digests, the codes and the event site's address are settings.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv {
class Button;
class Image;
class InputField;
class Label;
class Object;
class RectTransform;
class Settings;
struct SaveState;
}  // namespace zv

namespace zv::story {

class StoryRoad;

struct GateSettings {
    std::string passwordDigest = "7C91F3A05D6E48B2C0A9D1E4F7B35C68";
    std::string browserDigest = "E5B7C3D1F0A94E6B8D2F7A1C05E9B3D6";
    std::vector<std::pair<std::string, std::string>> accessCodes = {{"RVN8461-Plume7", "s/fieldtransistoreffect"},
                                                                    {"RVN8461-Plume4", "s/argonovice"}};
    std::string eventSite = "https://event.zorvane.example";
    // "stormyRageDigest", "browserDigest", "eventAccessCode1", "eventAccessCode2", "eventSite".
    [[nodiscard]] static GateSettings From(const Settings& settings);
};

// The password panel and its unlock show.
class ToPassWordInput : public ComponentOf<ToPassWordInput> {
public:
    std::string TruePw = GateSettings{}.passwordDigest;
    Ref<Object> userInfo, overlayButton, pwPanel, loadingBar, mainSub, prepareSub;
    Ref<InputField> inputField;
    Ref<Label> placeholderText;
    Ref<Image> loadingFill;
    std::function<void()> errorSound;
    std::function<void(float volume)> panelMusic;  // the panel's own music volume
    float loadingTime = 1.5f;

    void ToPassWordPanel();
    void ClosePassWordPanel();
    void CheckPassWord();
    void Ready();
    [[nodiscard]] bool Open() const { return open_; }
    [[nodiscard]] bool LoadingStarted() const { return started_; }
    [[nodiscard]] bool ShowStarted() const { return showTime_ >= 0; }

    void Start() override;
    void Update() override;

private:
    bool open_ = false;
    bool started_ = false;
    float loading_ = -1;
    float showTime_ = -1;
    int showStep_ = 0;
};

// The unlock show's last event: the play of the hidden track's Massive chart.
void EnterStormyRage(World& world);

// The browser panel.
class WebContainerControl : public ComponentOf<WebContainerControl> {
public:
    SaveState* save = nullptr;
    StoryRoad* road = nullptr;
    GateSettings settings;
    float MaskNum_Height = 1100;
    float DurationTime = 2;
    Ref<Label> PageTitleText;
    Ref<InputField> WebInputField, QEBInputField;
    Ref<RectTransform> PageMask;  // its bottom inset hides the page
    Ref<Object> NotFoundPage, StormyRagePage, QEBPage;
    Ref<zv::Button> StormyRageButton, QEBCheckButton;
    // Whether the background is owned, and asking the backend for the player's data again; opening a web page.
    std::function<bool()> backgroundOwned;
    std::function<void()> refreshUserInfo;
    std::function<void(const std::string& url)> openUrl;
    std::function<std::string()> webToken;

    [[nodiscard]] static std::string ToLowerString(const std::string& text);
    void SearchWeb();
    void GetStormyRageOnClick();
    void CloseWeb();
    void CheckQEB();
    void JumpToChallengeScence();
    void OpenUrl();
    void SHIKA_2025();
    [[nodiscard]] const std::optional<std::string>& CacheURL() const { return cacheUrl_; }
    [[nodiscard]] float MaskInset() const { return inset_; }

    void Start() override;
    void Update() override;

private:
    [[nodiscard]] bool Match(const std::string& digest) const;
    std::optional<std::string> cacheUrl_;
    std::string revealDigest_;
    float reveal_ = -1;
    float inset_ = 0;
};

}  // namespace zv::story
