/*
 * Checks typed words and codes against configured values and opens a track, a background or a
 * scene when they fit. In the password panel a right word starts a loading bar; Update fills it,
 * calls Ready and then runs a timed show whose last event starts the play. In the browser
 * SearchWeb picks the page and keeps the digest of the search, and Update slides the mask off and
 * sets the final title. A timer below zero means that its phase is not running, so setting it to
 * zero is what starts the phase.
 */
#include "story/gates/gates.h"

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "core/handover/global_static_info.h"
#include "core/save/progress_storages.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/game_control.h"
#include "story/chapters/play_launch.h"
#include "story/chapters/story_road.h"
#include "story/gates/md5.h"
#include "story/player/story_hand_over.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zv::story {

namespace {

// Encodes text for the query of a URL: "a b&c" becomes "a+b%26c". Characters beyond ASCII are
// encoded byte by byte.
std::string FormValue(const std::string& text) {
    std::string out;
    char hex[4];
    // The unsigned type matters: std::isalnum is undefined for most negative values, and a
    // negative char would print as more than two hex digits.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The unlock show's events, at their times after the show starts.
constexpr float kShowTimes[] = {0.2f, 1.2f, 1.6f, 1.7f, 2.4f};

}  // namespace

GateSettings GateSettings::From(const Settings& settings) {
    GateSettings gates;
    gates.passwordDigest = settings.GetString("stormyRageDigest", gates.passwordDigest);
    gates.browserDigest = settings.GetString("browserDigest", gates.browserDigest);
    // Only the codes come from the settings; the track that each one opens stays as built in.
    gates.accessCodes[0].first = settings.GetString("eventAccessCode1", gates.accessCodes[0].first);
    gates.accessCodes[1].first = settings.GetString("eventAccessCode2", gates.accessCodes[1].first);
    gates.eventSite = settings.GetString("eventSite", gates.eventSite);
    return gates;
}

// ---- Password panel ---------------------------------------------------------------------------------------------

void ToPassWordInput::Start() {
    if (pwPanel) pwPanel->SetActive(false);
    if (loadingBar) loadingBar->SetActive(false);
    if (prepareSub) prepareSub->SetActive(false);
    ClosePassWordPanel();
}

void ToPassWordInput::ToPassWordPanel() {
    if (userInfo) userInfo->SetActive(false);
    if (overlayButton) overlayButton->SetActive(false);
    if (pwPanel) pwPanel->SetActive(true);
    if (panelMusic) panelMusic(1);
    open_ = true;
}

void ToPassWordInput::ClosePassWordPanel() {
    if (inputField) inputField->SetText("");
    if (overlayButton) overlayButton->SetActive(true);
    if (userInfo) userInfo->SetActive(true);
    if (pwPanel) pwPanel->SetActive(false);
    if (panelMusic && open_) panelMusic(0);
    open_ = false;
}

void ToPassWordInput::CheckPassWord() {
    const std::string typed = inputField ? inputField->Text() : "";
    // The comparison is exact, so TruePw has to be upper-case hex like the output of GetMd5Hash.
    // Without an input field the empty text is what gets hashed.
    if (GetMd5Hash(typed) != TruePw) {
        if (inputField) inputField->SetText("");
        if (errorSound) errorSound();
        return;
    }
    if (panelMusic) panelMusic(0);
    if (started_) return;
    log::Info("The password is right: the unlock show starts");
    if (inputField) inputField->SetText("");
    if (placeholderText) placeholderText->SetText("");
    if (loadingBar) loadingBar->SetActive(true);
    loading_ = 0;
    started_ = true;
}

void ToPassWordInput::Ready() {
    if (mainSub) mainSub->SetActive(false);
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
        const SongMeta::Item* track = FindSong("s/stormyrage");
        // Chart index 2 is handed over only if the catalogue has the track with a Massive chart;
        // otherwise the track is selected with no chart.
        const bool massive = track && ChartOfDifficultyOrNull(*track, EDifficulty::Massive);
        info->SetSelectedTrackAndChart("s/stormyrage", massive ? std::optional<int>(2) : std::nullopt);
    }
    if (prepareSub) prepareSub->SetActive(true);
    showTime_ = 0;
    showStep_ = 0;
}

void ToPassWordInput::Update() {
    const float dt = static_cast<float>(GetWorld().Time().unscaledDeltaTime);
    if (loading_ >= 0) {
        loading_ += dt;
        if (loadingFill) loadingFill->fillAmount = std::min(loading_ / loadingTime, 1.0f);
        if (loading_ >= loadingTime) {
            loading_ = -1;
            Ready();
        }
    }
    // When the bar has just finished, Ready has set showTime_ to 0 in this same call, so the
    // show's first frame already counts this dt.
    if (showTime_ < 0) return;
    showTime_ += dt;
    // A long frame can pass several events: a first dt of 1.3 passes 0.2 and 1.2 and leaves
    // showStep_ at 2. Only the fifth event acts here, and the bound of 5 keeps the index inside
    // kShowTimes and lets the play start just once.
    while (showStep_ < 5 && showTime_ >= kShowTimes[showStep_]) {
        if (++showStep_ == 5) EnterStormyRage(GetWorld());
    }
}

void EnterStormyRage(World& world) {
    GameControl::SetLifeType(LifeTypeEnum::Default);
    PlayLoad load;
    load.address = "s/stormyrage";
    load.difficulty = EDifficulty::Massive;
    const SongMeta::Item* track = FindSong("s/stormyrage");
    const SongMeta::Chart* chart = track ? ChartOfDifficultyOrNull(*track, EDifficulty::Massive) : nullptr;
    load.musicKey = Paddr::SelectedMusic("s/stormyrage", chart ? chart->overrideMusicAddress : "");
    load.waitBusy = true;
    StartPlayLoad(world, std::move(load));
}

// ---- Browser ------------------------------------------------------------------------------------------------------

std::string WebContainerControl::ToLowerString(const std::string& text) {
    std::string out = text;
    // Only the part before the first slash is lowered, so "Site.COM/Ab" becomes "site.com/Ab": a
    // host name ignores case but a path may not. Without a slash the whole text is lowered.
    const std::size_t slash = out.find('/');
    const std::size_t end = slash == std::string::npos ? out.size() : slash;
    std::transform(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(end), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void WebContainerControl::Start() {
    if (QEBPage) QEBPage->SetActive(false);
    if (NotFoundPage) NotFoundPage->SetActive(false);
    if (StormyRagePage) StormyRagePage->SetActive(false);
    inset_ = MaskNum_Height;
    if (PageMask) PageMask->Stretch(0, inset_, 0, 0);
    if (PageTitleText) PageTitleText->SetText("New Tab");
}

// A right digest is not enough: the background must not be owned yet and both tracks need an
// unlocked difficulty. SearchWeb asks for the page and Update asks again for the title, so a
// change in between shows in the title.
bool WebContainerControl::Match(const std::string& digest) const {
    if (digest != settings.browserDigest || save == nullptr) return false;
    if (backgroundOwned && backgroundOwned()) return false;
    TrackUnlockStorage tracks(*save);
    return tracks.IsAnyDifficultyUnlocked("s/stardusttales") && tracks.IsAnyDifficultyUnlocked("s/intebreeze");
}

void WebContainerControl::SearchWeb() {
    const std::string input = ToLowerString(WebInputField ? WebInputField->Text() : "");
    if (WebInputField) WebInputField->SetText(input);
    const std::string digest = GetMd5Hash(input);
    // Searching for the same text again changes nothing. cacheUrl_ has no value until the first
    // search, which differs from the empty string left after the page was cleared.
    if (cacheUrl_ && input == *cacheUrl_) return;
    const bool match = Match(digest);
    if (input.empty() && !match) {
        if (!cacheUrl_) return;
        if (PageTitleText) PageTitleText->SetText("New Tab");
        if (NotFoundPage) NotFoundPage->SetActive(false);
        if (StormyRagePage) StormyRagePage->SetActive(false);
        cacheUrl_ = "";
        return;
    }
    if (PageTitleText) PageTitleText->SetText(input);
    if (StormyRagePage) StormyRagePage->SetActive(match);
    if (NotFoundPage) NotFoundPage->SetActive(!match);
    reveal_ = 0;
    // Update finishes later, when the field may hold other text, so the digest of this search is
    // kept for the title.
    revealDigest_ = digest;
    inset_ = MaskNum_Height;
    cacheUrl_ = input;
}

void WebContainerControl::Update() {
    if (reveal_ < 0) return;
    reveal_ += static_cast<float>(GetWorld().Time().deltaTime);
    // With the defaults of 1100 and 2 seconds, 0.5 seconds gives p = 0.25 and an inset of 825; the
    // page is fully uncovered at p = 1.
    const float p = std::min(reveal_ / DurationTime, 1.0f);
    inset_ = MaskNum_Height * (1 - p);
    if (PageMask) PageMask->Stretch(0, inset_, 0, 0);
    if (p < 1) return;
    reveal_ = -1;
    inset_ = 0;
    if (PageTitleText) {
        PageTitleText->SetText(Match(revealDigest_) && road ? road->Text("achv_title__BGEverlastingRain") : "Error");
    }
}

void WebContainerControl::GetStormyRageOnClick() {
    if (save) SpecialStorage(*save).UnlockBg();
    if (StormyRageButton) StormyRageButton->SetInteractable(false);
    CloseWeb();
}

void WebContainerControl::CloseWeb() {
    if (refreshUserInfo) refreshUserInfo();
}

void WebContainerControl::CheckQEB() {
    if (QEBCheckButton) QEBCheckButton->SetInteractable(false);
    const std::string code = QEBInputField ? QEBInputField->Text() : "";
    // Codes are compared exactly, case included, and the loop does not stop at a hit, so one code
    // set for two tracks unlocks both.
    for (const auto& [expected, track] : settings.accessCodes) {
        if (code == expected && save) TrackUnlockStorage(*save).Unlock(track, 7);
    }
}

void WebContainerControl::JumpToChallengeScence() {
    if (save && StoryUnlockStorage(*save).HasViewed("1-6")) {
        if (Preferences* preferences = GetWorld().TryService<Preferences>()) {
            preferences->SetString("last_selected_challenge_id", "qeb_2025");
        }
        if (road) road->GoTo("Scenes/Challenge");
    } else if (road) {
        road->Notice(road->Text("dialog_title_hint"), road->Text("dialog_body_challenge_locked"), nullptr);
    }
}

void WebContainerControl::OpenUrl() {
    log::Info("Enter QEB Rankings Web");
    const std::string token = webToken ? webToken() : "";
    // The token is encoded because a raw '&', '+' or '#' in it would change how the query is read.
    // Without webToken the address ends in an empty token.
    if (openUrl) openUrl(settings.eventSite + "/handoff.html?token=" + FormValue(token));
}

void WebContainerControl::SHIKA_2025() {
    StoryHandOver::StoryIndex = "SK-0";
    StoryHandOver::StoryTitle = "";
    StoryHandOver::hijack = "Scenes/Menu";
    if (road) road->GoTo("Scenes/Story");
}

}  // namespace zv::story
