/*
 * Keeps the header strip in step with the save by two paths. The slow path is a timer in Update,
 * which redraws counters, level, title and background once the save's version has moved. The fast
 * path is the calls from LiveUserHeaders, which reach the headers through a shared list of raw
 * pointers and start bursts or rating routines. The rating stays outside the timed redraw: it is
 * read into savedRating by Reread and afterwards changed by TryBoostRatingDisplay. BuildUserHeader
 * creates the component before its parts, so methods test a part before using it, and a final
 * Reread fills what the first enable step had to skip.
 */
#include "front/menu_widgets/user_header.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/log.h"
#include "base/text_format.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/scenes/scene_man.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "front/menu_widgets/async_picture.h"
#include "front/menu_widgets/device_culture.h"
#include "collection/skins/skin_manager.h"
#include "online/backend/backend_api.h"
#include "online/signin/platform_user.h"
#include "progress/style_texts.h"
#include "ui/common/rating.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/panel_shape.h"

namespace zv {

using namespace kit;

namespace {

// The list is built on first use, so it exists whichever header or caller comes first. It holds
// plain pointers and owns nothing; OnCreated and OnDestroyed keep it correct.
std::vector<CommonUserInfo*>& LiveList() {
    static std::vector<CommonUserInfo*> live;
    return live;
}

// What the borders are when neither the screen nor the rating ranks give any: 150, 130, 110, 90 and 0.
const std::vector<int> kDefaultBorders = {1500000, 1300000, 1100000, 900000, 0};

// Runs from a at p = 0 to b at p = 1, fast at first: p = 0.5 is already 93.75% of the way. p is
// not clamped, and past 1 the curve turns back towards a, so callers may overshoot by a frame at
// most and set the exact end value themselves.
float EaseOutQuartic(float a, float b, float p) { return a + (b - a) * (1.0f - std::pow(1.0f - p, 4.0f)); }

// 32-bit FNV-1a. The multiplication wraps by design of unsigned arithmetic, and the same text
// gives the same value on every run, which keeps a style's colours stable.
std::uint32_t Hash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// A flat gradient for a style or skin id, so that each one looks its own.
CoverLook LookFor(const std::string& id) {
    // The masks let the hash set a few high bits of each channel over a fixed dark base. Red at
    // the top is thus 0x20, 0x60, 0xA0 or 0xE0, while at the bottom it stays at 0x70 or less, so
    // the gradient runs from lighter to darker or nearly even. Two ids can share colours.
    const std::uint32_t h = Hash(id);
    const Color top = theme::Rgb(0x202040 | (h & 0xC0C0C0));
    const Color bottom = theme::Rgb(0x101028 | ((h >> 8) & 0x606060));
    // Setting the lowest bit keeps the third value from ever being zero.
    return CoverLook{top, bottom, h | 1u};
}

}  // namespace

// Indexed by the result of Band(), so it needs an entry for each band from 0 to 4.
const Color CommonUserInfo::kBandColours[5] = {theme::kGold, theme::Rgb(0xE58CFF), theme::kCyan, theme::kGreen,
                                               theme::kDimText};

// Fills only the ports the caller left empty, so later code can call these functions without
// testing them. The defaults capture the save pointer by value, so the save has to outlive the
// header.
CommonUserInfo::CommonUserInfo(UserHeaderPorts ports) : ports_(std::move(ports)) {
    if (!ports_.platformName) ports_.platformName = [] { return PlatformDisplayName(); };
    if (!ports_.text) ports_.text = [](std::string_view key) { return ui::UiText(key); };
    if (!ports_.skinId) {
        SaveState* save = ports_.save;
        ports_.skinId = [save] { return save ? DictStorage(*save).CurrentSkin().value_or("") : std::string(); };
    }
    // The skin registry is looked up at each call, not here, so it may appear after the header
    // does. With no registry or no save the key is empty.
    if (!ports_.avatarKey) {
        SaveState* save = ports_.save;
        ports_.avatarKey = [save] {
            SkinManager* skins = SkinManager::Instance();
            return skins && save ? skins->Current(DictStorage(*save)).avatar : std::string();
        };
    }
    if (!ports_.openCollection) {
        ports_.openCollection = [] {
            if (SceneMan* scenes = SceneMan::Instance()) scenes->IssueTransition("Scenes/Collection", false);
        };
    }
}

// Hands out the list itself, not a copy: making or destroying a header while looping over it would
// invalidate the loop.
const std::vector<CommonUserInfo*>& CommonUserInfo::Live() { return LiveList(); }

void CommonUserInfo::OnCreated() { LiveList().push_back(this); }
void CommonUserInfo::OnDestroyed() { std::erase(LiveList(), this); }

// Ratings are whole numbers in ten-thousandths of the shown unit. Rounding down matters, because
// RatingSmall continues these digits: 1299999 gives "129.99" here and "99" there, where rounding
// would show 130.00 before that border is reached.
std::string CommonUserInfo::RatingMain(double value) {
    return fmt::format("{:.2f}", std::floor(value / 100.0) / 100.0);
}

// Takes the last two digits and keeps a leading zero, so 1234505 gives "05". The floor is for the
// fractional values that Boost passes while counting.
std::string CommonUserInfo::RatingSmall(double value) {
    return fmt::format("{:02}", int(std::floor(std::fmod(value, 100.0))));
}

// The first border met wins, so the borders must run from highest to lowest. With the defaults,
// 1250000 misses 1500000 and 1300000 but meets 1100000, which is band 2. The search stops after
// five entries because the result indexes kBandColours.
std::optional<int> CommonUserInfo::Band(int rating) const {
    const std::vector<int>* borders = &ports_.ratingBorders;
    if (borders->empty()) {
        const ui::Rating* ranks = ui::Rating::Instance();
        // A rank list with fewer than five borders is passed over as a whole instead of being used
        // in part.
        borders = ranks && ranks->ratingBorders.size() >= 5 ? &ranks->ratingBorders : &kDefaultBorders;
    }
    for (int i = 0; i < 5 && i < int(borders->size()); ++i) {
        if (rating >= (*borders)[size_t(i)]) return i;
    }
    return std::nullopt;
}

// Read anew at each call, so a changed setting counts from the next use. Way 0 hides the small
// digits until a click, 1 shows them dimmed, and 2 hides the whole rating zone.
int CommonUserInfo::DisplayWay() const {
    return ports_.preferences ? ports_.preferences->GetInt("global_rating_display_way", 0) : 0;
}

std::string CommonUserInfo::Username() const { return ports_.platformName(); }

void CommonUserInfo::SetAvatar() {
    if (avatar) avatar->look = LookFor(ports_.skinId());
    if (avatarPicture) avatarPicture->Show(ports_.avatarKey());
}

void CommonUserInfo::OnEnabled() { Reread(); }

// Takes the rating from the save without animation, replacing whatever savedRating held. The
// platform name set here is provisional: Update puts the name chosen in the preferences in its
// place.
void CommonUserInfo::Reread() {
    savedRating = ports_.save ? DictStorage(*ports_.save).Rating() : 0;
    RatingDisplay();
    TitlePlate();
    if (usernameText) usernameText->SetText(Username());
    SetAvatar();
}

// The band indexes the colour table unchecked and must be 0 to 4. The look carries the tint and
// the colour only the opacity, so ChangeRank can fade a plate without touching its tint.
void CommonUserInfo::ShowPlate(int band, float alpha) {
    plateBand = band;
    if (!ratingBackground) return;
    ratingBackground->look = PanelLook::Tinted(kBandColours[band]);
    ratingBackground->color = kWhite.WithAlpha(alpha);
}

// A rating below every border has no band, and the plate then stays as it was while the digits are
// still updated.
void CommonUserInfo::RatingDisplay() {
    if (const auto band = Band(savedRating)) {
        ShowPlate(*band, 1.0f);
        if (sRankAnimCanvasGroup) {
            sRankAnimCanvasGroup->GetObject().SetActive(*band == 0);
            sRankAnimCanvasGroup->alpha = *band == 0 ? 1.0f : 0.0f;
        }
    }
    if (ratingText) ratingText->SetText(RatingMain(savedRating));
    if (ratingSmallText) ratingSmallText->SetText(RatingSmall(savedRating));
    const int way = DisplayWay();
    // An unknown display way leaves the visibility of the zone and the small digits unchanged.
    if (way < 0 || way > 2) return;
    if (ratingZone) ratingZone->alpha = way == 2 ? 0.0f : 1.0f;
    if (ratingSmallText) ratingSmallText->color = kWhite.WithAlpha(way == 0 ? 0.0f : 0.65f);
}

// Redraws from savedRating as it stands and does not read the save again; the title step below
// does read it.
void CommonUserInfo::UpdateRatingDisplayOnSceneLoad() { RatingDisplay(); }
void CommonUserInfo::UpdateAchievementTitleOnSceneLoad() { TitlePlate(); }

void CommonUserInfo::TitlePlate() {
    const StyleTitle title = ports_.save ? DictStorage(*ports_.save).CurrentTitle() : StyleTitle{};
    // The "AD" title is completed with its track address before the style is built; without an
    // address it stays a bare "AD". FullRedraw builds the name text by the same rule, so both
    // places must change together.
    const AchievementStruct style(title.achievement == "AD" && title.trackAddr ? "AD" + *title.trackAddr
                                                                                 : title.achievement);
    const TitleLevel level = LevelOf(style.achievement);
    // Indexed by the numeric value of the level, so the entries must keep the order of TitleLevel.
    static const Color kLevelColours[5] = {theme::kDimText, theme::Rgb(0xD08A4E), theme::Rgb(0xC8D2E8),
                                           theme::kGold, theme::Rgb(0xE58CFF)};
    if (titleBoard) titleBoard->look = PanelLook::Tinted(kLevelColours[int(level)]);
    if (titleRainbowShine) titleRainbowShine->SetActive(level == TitleLevel::Rainbow);
    if (titlePicture) titlePicture->Show(TitlePlateKey(level));
}

// The parser accepts the sign the burst methods write, so "+120" gives 120 and "-50" gives -50.
// Empty, non-numeric or too large text throws and counts as no burst.
float CommonUserInfo::BurstNumber(const Label& label) const {
    try {
        return float(std::stoi(label.Text()));
    } catch (const std::exception&) {
        return 0.0f;
    }
}

// Restarts the two-second wait and notes the version drawn, so that Update stays idle until the
// save moves again.
void CommonUserInfo::FullRedraw() {
    t = 2.0f;
    refreshedDbVersion = ports_.save ? ports_.save->kvdb.LocalVersion() : 0;
    const DeviceCulture& culture = DeviceCulture::Current();
    if (ports_.save) {
        DictStorage dict(*ports_.save);
        // Holds back the part of a burst that is still visible, which makes the counter roll as
        // the burst fades. With a balance of 1100 and a burst of +100 it shows 1000 at alpha 1,
        // 1050 at alpha 0.5 and 1100 at alpha 0.
        const auto counter = [&](Label* counterLabel, Label* burst, int balance) {
            if (!counterLabel) return;
            const float shift = burst ? burst->color.a * BurstNumber(*burst) : 0.0f;
            const double shown = std::nearbyint(double(balance) - double(shift));  // halves to the even one
            counterLabel->SetText(culture.Grouped(std::int64_t(shown)));
        };
        counter(dataParticleText.Get(), burstDataParticleText.Get(), dict.DataParticle());
        counter(navidataText.Get(), burstNavidataText.Get(), dict.Navidata());
        if (levelText) {
            int level = 0;
            // A failure to work out the level is logged and shown as level 0, so the title and
            // background below are still redrawn.
            try {
                level = StoryExplorationStorage(*ports_.save).TotalLevel();
            } catch (const std::exception& e) {
                log::Warning("User header: no exploration level ({})", e.what());
            }
            levelText->SetText(FormatText("<size=24>Lv.</size> {0}", level));
        }
        TitlePlate();
        const StyleTitle title = dict.CurrentTitle();
        const AchievementStruct style(title.achievement == "AD" && title.trackAddr ? "AD" + *title.trackAddr
                                                                                     : title.achievement);
        if (titleText) titleText->SetText(StyleName(style, ports_.text, nullptr));
        if (backgroundBoard) backgroundBoard->look = LookFor(dict.CurrentBackground());
        if (backgroundPicture) {
            const auto background = AchievementFromName(dict.CurrentBackground());
            backgroundPicture->Show(background ? BackgroundPictureKey(*background) : std::string());
        }
    }
}

// Uses unscaled time, so the timer and the fades do not depend on the game's time scale.
// ForceRefresh only ends the wait early: if the version has not moved, nothing is redrawn.
void CommonUserInfo::Update() {
    const float dt = float(GetWorld().Time().unscaledDeltaTime);
    t -= dt;
    const auto bursting = [](Label* label) { return label && label->color.a > 0.0f; };
    const std::int64_t version = ports_.save ? ports_.save->kvdb.LocalVersion() : 0;
    // Decided before the fade below. In the frame where a burst reaches zero this is still true,
    // so the last redraw shows the full balance; decided afterwards, the counter could stop
    // slightly short of it.
    const bool redraw = bursting(burstDataParticleText.Get()) || bursting(burstNavidataText.Get()) ||
                        (t <= 0.0f && refreshedDbVersion != version);
    for (Label* label : {burstDataParticleText.Get(), burstNavidataText.Get()}) {
        if (!bursting(label)) continue;
        const float rest = 1.0f - label->color.a;
        // The fade starts slowly and speeds up, taking about two seconds in all. The 0.004 gets it
        // going: at alpha 1 the rest is 0, and without it the speed would be 0 and the burst would
        // never fade.
        label->color.a -= dt * std::sqrt(std::min(std::max(rest, 0.0f), 1.0f) + 0.004f);
        // Ends the burst cleanly at zero, which also stops the redraw in every frame.
        if (label->color.a < 0.01f) label->color.a = 0.0f;
    }
    if (redraw) {
        FullRedraw();
    } else if (t <= 0.0f) {
        t = 2.0f;
    }
    // The name is worked out in each frame, so a changed preference shows at once, and the label
    // is set only when the text differs. The account name is empty when there is no backend port.
    std::string name;
    switch (ports_.preferences ? ports_.preferences->GetInt("global_show_player_name", 0) : 0) {
        case 1: name = ports_.api ? ports_.api->Username : std::string(); break;
        case 2: name = "[Player]"; break;
        default: name = Username(); break;
    }
    if (usernameText && usernameText->Text() != name) usernameText->SetText(name);
}

// Only sets the text and full opacity; Update does the fading and the rolling counter. A new burst
// replaces the one still showing, and a loss brings its own minus sign.
void CommonUserInfo::BurstDataParticle(int delta) {
    if (!burstDataParticleText) return;
    burstDataParticleText->SetText(delta > 0 ? "+" + std::to_string(delta) : std::to_string(delta));
    burstDataParticleText->color.a = 1.0f;
}

void CommonUserInfo::BurstNavidata(int delta) {
    if (!burstNavidataText) return;
    burstNavidataText->SetText(delta > 0 ? "+" + std::to_string(delta) : std::to_string(delta));
    burstNavidataText->color.a = 1.0f;
}

void CommonUserInfo::OpenCollectionScenes() {
    log::Info("UserInfo OnClick");
    // Clicks on the strip do nothing during a challenge scene.
    if (GlobalStaticInfo::IsChallengeScene) return;
    ports_.openCollection();
}

// The flag makes OnClickRankAndRating ignore clicks until the slide is over, so two slides never
// pull at the same digits. The loop leaves before p passes 1, and the exact end values are set
// after it.
Routine CommonUserInfo::Slide(float fromAlpha, float toAlpha, float fromX, float toX) {
    isClickRankAndRating = true;
    double elapsed = 0.0;
    while (elapsed <= 0.3) {
        const float p = float(elapsed / 0.3);
        if (ratingSmallText) {
            ratingSmallText->color.a = EaseOutQuartic(fromAlpha, toAlpha, p);
            ratingSmallText->GetRect()->anchoredPosition.x = EaseOutQuartic(fromX, toX, p);
        }
        co_await NextFrame{};
        elapsed += GetWorld().Time().unscaledDeltaTime;
    }
    if (ratingSmallText) {
        ratingSmallText->color.a = toAlpha;
        ratingSmallText->GetRect()->anchoredPosition.x = toX;
    }
    isClickRankAndRating = false;
}

// Only display way 0 lets the player toggle the digits. Their current opacity decides the
// direction, so no separate open or closed state is kept.
void CommonUserInfo::OnClickRankAndRating() {
    if (isClickRankAndRating || !ratingSmallText) return;
    if (DisplayWay() != 0) return;
    if (ratingSmallText->color.a <= 0.001f) {
        StartRoutine(Slide(0.0f, 0.65f, kSmallHiddenX, kSmallShownX));
    } else {
        StartRoutine(Slide(0.65f, 0.0f, kSmallShownX, kSmallHiddenX));
    }
}

void CommonUserInfo::TryBoostRatingDisplay(int toRating) {
    if (toRating == savedRating) return;
    // Must be taken before savedRating is overwritten below.
    const auto fromBand = Band(savedRating);
    // Below the lowest border a rating counts as the lowest band.
    const int toBand = Band(toRating).value_or(4);
    // A lower index is a better band, so the plate animation plays only on a rise. With the
    // default borders, going from 1290000 to 1310000 moves from band 2 to band 1 and starts it.
    if (toBand != 4 && toBand < fromBand.value_or(4)) StartRoutine(ChangeRank(fromBand.value_or(4), toBand));
    const int fromRating = savedRating;
    // The new rating is stored before the animation begins, so a further boost starts from it and
    // a repeated call with the same rating is ignored.
    savedRating = toRating;
    if (DisplayWay() == 2) return;
    const glm::vec2 start = ratingSmallText ? ratingSmallText->GetRect()->anchoredPosition : glm::vec2(0.0f);
    StartRoutine(Boost(fromRating, toRating, DisplayWay() == 0, start));
}

// Fades the old plate out over 1.5 seconds, then the new one in over another 1.5. The counter c
// runs down in each half, so c = 0.75 means half faded.
Routine CommonUserInfo::ChangeRank(int fromBand, int toBand) {
    float c = 1.5f;
    bool second = false;
    while (true) {
        const float progress = std::clamp((1.5f - c) / 1.5f, 0.0f, 1.0f);
        if (!second) ShowPlate(fromBand, 1.0f - progress);
        else ShowPlate(toBand, progress);
        co_await NextFrame{};
        c -= float(GetWorld().Time().deltaTime);
        if (c < 0.0f) {
            if (second) break;
            second = true;
            c = 1.5f;
        }
    }
    if (ratingBackground) ratingBackground->color = kWhite;
}

// Counts from the old rating to the new over two seconds, then settles the small digits. When fly
// is set they were hidden, so they enter from 50 to the left and leave the same way; otherwise
// they only brighten and dim again.
Routine CommonUserInfo::Boost(int fromRating, int toRating, bool fly, glm::vec2 start) {
    constexpr double kDuration = 2.0;
    double e = 0.0;
    const float s = fly ? 0.0f : 0.65f;
    const Color gain{0.0f, 0.78f, 1.0f, 1.0f};
    while (e <= kDuration) {
        // Time is added before drawing, so the last pass can have p slightly above 1. The exact
        // rating is therefore written again after the loop.
        e += GetWorld().Time().deltaTime;
        const float p = float(e / kDuration);
        const double a = EaseOutQuartic(float(fromRating), float(toRating), p);
        if (ratingText) ratingText->SetText(RatingMain(a));
        if (ratingSmallText) ratingSmallText->SetText(RatingSmall(a));
        // The gain so far is split like the rating itself: 1234 shows as 0.12 followed by a small
        // 34.
        const double d = a - fromRating;
        if (ratingAddedText) {
            ratingAddedText->SetText(fmt::format("<size=24>+</size>{:.2f}<size=7> </size><size=24>{:02}</size>",
                                                 std::floor(d / 100.0) / 100.0, int(std::floor(std::fmod(d, 100.0)))));
        }
        // The first 0.3 seconds bring the texts in, the middle holds them at full strength, and
        // from 1.7 seconds the small digits dim to 0.65.
        if (p <= 0.15f) {
            const float q = p / 0.15f;
            if (ratingSmallText) {
                ratingSmallText->color.a = EaseOutQuartic(s, 1.0f, q);
                if (fly) ratingSmallText->GetRect()->anchoredPosition.x = EaseOutQuartic(start.x - 50.0f, start.x, q);
            }
            if (ratingAddedText) ratingAddedText->color = gain.WithAlpha(EaseOutQuartic(0.0f, 1.0f, q));
            if (ratingAddedTransform) ratingAddedTransform->anchoredPosition.y = EaseOutQuartic(0.0f, 30.0f, q);
        } else if (p < 0.85f) {
            if (ratingSmallText) ratingSmallText->color = kWhite;
            if (ratingAddedText) ratingAddedText->color = gain;
        } else if (ratingSmallText) {
            ratingSmallText->color.a = EaseOutQuartic(1.0f, 0.65f, (p - 0.85f) / 0.15f);
        }
        co_await NextFrame{};
    }
    if (ratingText) ratingText->SetText(RatingMain(toRating));
    if (ratingSmallText) ratingSmallText->SetText(RatingSmall(toRating));
    // Digits that are normally hidden stay readable for a while before they leave.
    if (fly) co_await Seconds(2.0);
    double settle = 0.0;
    while (settle <= 0.3) {
        settle += GetWorld().Time().deltaTime;
        if (fly && ratingSmallText) {
            // p only reaches about 0.6 in the 0.3 seconds, where the easing has covered some 97%
            // of the way; the assignments after the loop close the rest.
            const float p = float(2.0 * settle);
            ratingSmallText->color.a = EaseOutQuartic(1.0f, 0.0f, p);
            ratingSmallText->GetRect()->anchoredPosition.x = EaseOutQuartic(start.x, start.x - 50.0f, p);
        }
        co_await NextFrame{};
    }
    if (ratingSmallText) {
        ratingSmallText->color = kWhite.WithAlpha(fly ? 0.0f : 0.65f);
        ratingSmallText->GetRect()->anchoredPosition = start;
    }
    // Uses savedRating and not toRating, so a later boost that has already changed it decides the
    // plate. A fall to a lower band, which ChangeRank does not animate, also reaches the plate
    // here.
    if (const auto band = Band(savedRating)) ShowPlate(*band, 1.0f);
}

// --- Every live header -----------------------------------------------------------------------------------------

void LiveUserHeaders::BurstDataParticles(int change) {
    for (CommonUserInfo* header : CommonUserInfo::Live()) header->BurstDataParticle(change);
}
void LiveUserHeaders::BurstNavidata(int change) {
    for (CommonUserInfo* header : CommonUserInfo::Live()) header->BurstNavidata(change);
}
// Each header compares the target with its own savedRating, so one that already shows it does
// nothing.
void LiveUserHeaders::BoostRating(int toRating) {
    for (CommonUserInfo* header : CommonUserInfo::Live()) header->TryBoostRatingDisplay(toRating);
}
void LiveUserHeaders::Refresh() {
    for (CommonUserInfo* header : CommonUserInfo::Live()) header->ForceRefresh();
}

// --- Layout ----------------------------------------------------------------------------------------------------

CommonUserInfo& BuildUserHeader(Node parent, UserHeaderPorts ports) {
    ButtonNode strip = parent.Add("UserHeader", kit::Button{.raw = "", .anchor = Anchor::TopRight,
                                                            .offset = {-theme::kMargin, -32}, .size = {1720, 184}});
    Object& root = strip.Get();
    // Adding the component already runs its enable step, while all part references are still
    // empty.
    auto& header = root.AddComponent<CommonUserInfo>(std::move(ports));
    strip.OnClick(header, &CommonUserInfo::OpenCollectionScenes);
    Node node(root);
    const auto label = [](Node n) { return Ref<Label>(n.TextLabel()); };

    Node face = node.Add("Avatar", Box{.anchor = Anchor::Left, .offset = {28, 0}, .size = {128, 128}});
    header.avatar = &face.Get().AddComponent<CoverArt>();
    header.avatarPicture = &AddAsyncPicture(face.Get());
    header.usernameText = label(node.Add("Name", Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {184, -24},
                                                      .size = {420, 64}, .type = theme::kTypeBody, .prose = true,
                                                      .bold = true}));
    header.levelText = label(node.Add("Level", Figure{.value = "", .anchor = Anchor::BottomLeft,
                                                      .offset = {184, 24}, .size = {180, 56},
                                                      .type = theme::kTypeBody, .color = theme::kDimText,
                                                      .align = Align::Left}));
    Node plate = node.Add("TitlePlate", Panel{.anchor = Anchor::BottomLeft, .offset = {376, 20}, .size = {440, 64}});
    header.titleBoard = plate.Shape();
    header.titlePicture = &AddAsyncPicture(plate.Get());
    header.titleText = label(plate.Add("Title", Text{.raw = "", .anchor = Anchor::Fill, .size = {400, 48},
                                                     .type = theme::kTypeSmall, .align = Align::Centre}));
    Node shine = plate.Add("Shine", Box{.anchor = Anchor::Top, .offset = {0, 0}, .size = {400, 6}});
    shine.Get().AddComponent<Image>().color = theme::Rgb(0xE58CFF, 0.8f);
    header.titleRainbowShine = &shine.Get();
    Node board = node.Add("Background", Box{.anchor = Anchor::BottomLeft, .offset = {832, 20}, .size = {160, 64}});
    header.backgroundBoard = &board.Get().AddComponent<CoverArt>();
    header.backgroundPicture = &AddAsyncPicture(board.Get());

    // The rating: caption, plate, the whole part and the small digits.
    node.Add("RatingCaption", Caption{.text = "header_rating", .anchor = Anchor::TopLeft, .offset = {640, -36},
                                      .size = {180, 40}});
    // The rating is a button of its own inside the strip, with its own click action. RatingDisplay
    // hides the zone through the canvas group added here.
    ButtonNode zone = node.Add("Rating", kit::Button{.raw = "", .anchor = Anchor::TopLeft, .offset = {800, -12},
                                                     .size = {340, 80}});
    header.ratingBackground = zone.Shape();
    header.ratingZone = &zone.Get().AddComponent<CanvasGroup>();
    zone.OnClick(header, &CommonUserInfo::OnClickRankAndRating);
    header.ratingText = label(zone.Add("Main", Figure{.value = "", .anchor = Anchor::Left, .offset = {20, 0},
                                                      .size = {150, 72}, .type = theme::kTypeTitle,
                                                      .color = theme::kCyan, .align = Align::Left}));
    // Starts at the hidden position, from which Slide moves the digits to kSmallShownX.
    header.ratingSmallText = label(zone.Add("Small", Figure{.value = "", .anchor = Anchor::Left,
                                                            .offset = {CommonUserInfo::kSmallHiddenX, -6},
                                                            .size = {64, 48}, .type = theme::kTypeSmall,
                                                            .color = kWhite, .align = Align::Left}));
    // Starts with alpha 0, so the gain stays invisible until Boost raises it.
    Node added = zone.Add("Added", Figure{.value = "", .anchor = Anchor::Right, .offset = {-12, 0},
                                          .size = {130, 48}, .type = theme::kTypeSmall,
                                          .color = Color{0.0f, 0.78f, 1.0f, 0.0f}, .align = Align::Right});
    header.ratingAddedText = label(added);
    header.ratingAddedTransform = &added.Rect();
    Node top = zone.Add("TopBand", Box{.anchor = Anchor::Bottom, .offset = {0, 4}, .size = {300, 6}});
    top.Get().AddComponent<Image>().color = theme::kGold.WithAlpha(0.9f);
    header.sRankAnimCanvasGroup = &top.Get().AddComponent<CanvasGroup>();

    // The wallet: data particles and navidata, each with its burst below.
    const auto counter = [&](const char* name, float x, Icon icon, Color colour, Ref<Label>& count,
                             Ref<Label>& burst) {
        Node mark = node.Add(std::string(name) + "Mark", Box{.anchor = Anchor::TopLeft, .offset = {x, -44},
                                                             .size = {32, 32}});
        auto& shape = mark.Get().AddComponent<IconShape>();
        shape.icon = icon;
        shape.color = colour;
        count = label(node.Add(name, Figure{.value = "", .anchor = Anchor::TopLeft, .offset = {x + 44, -24},
                                            .size = {200, 72}, .type = theme::kTypeBody, .color = colour,
                                            .align = Align::Left}));
        // The "0" text and alpha 0 mean no burst is running, so the counter shows the plain
        // balance.
        burst = label(node.Add(std::string(name) + "Burst",
                               Figure{.value = "0", .anchor = Anchor::BottomLeft, .offset = {x + 44, 24},
                                      .size = {200, 48}, .type = theme::kTypeSmall, .color = colour.WithAlpha(0.0f),
                                      .align = Align::Left}));
    };
    counter("DataParticle", 1160, Icon::Diamond, theme::kOrange, header.dataParticleText, header.burstDataParticleText);
    counter("Navidata", 1440, Icon::Dot, theme::kCyan, header.navidataText, header.burstNavidataText);
    // The enable step ran before its parts were in place.
    header.Reread();
    return header;
}

}  // namespace zv
