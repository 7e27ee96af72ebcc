/*
 * Builds the title screen's widget tree and hands the manager pointers to the parts it drives. The
 * manager is created first, and the builders then fill its lists and fields, with one background,
 * one music key and one foreground per index. Those pieces start inactive, as do the progress
 * group and the version text. Two small components bring the screen to life: one holds a picture's
 * sprite while its object is enabled, the other makes the start prompt's opacity swing.
 */
#include "front/title/title_layout.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/toggle.h"
#include "front/boot/front_services.h"
#include "front/title/tts_manager.h"
#include "online/client/online_client.h"
#include "online/signin/small_components.h"
#include "ui/settings/platform_ui_action.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv {
namespace {

using namespace kit;

constexpr glm::vec2 kProgressSize{1400.0f, 24.0f};
constexpr float kLogoType = 232.0f;

// Each background's foreground ink: light on the night scenes, dark on the pale ones, so the logo always reads.
struct ForegroundLook {
    Color logo;
    Color prompt;
};
constexpr Color kNightInk = theme::kText;
constexpr Color kPaleInk = theme::Rgb(0x1B1436);
// Indexed by background number. More entries than kTitleBackgrounds do not compile, but fewer do,
// and leave default colours at the end, so a new background needs its row here.
constexpr std::array<ForegroundLook, TTSManager::kTitleBackgrounds> kForegrounds{{
    {kNightInk, theme::kText},               // 0 the station
    {kNightInk, theme::Rgb(0xE6D8FF)},       // 1 violet haze
    {kNightInk, theme::Rgb(0xBFF4FF)},       // 2 teal echo
    {kNightInk, theme::kText},               // 3 under the grid
    {kPaleInk, theme::Rgb(0xB0305F)},        // 4 first star
    {kNightInk, theme::Rgb(0xFFD9B0)},       // 5 dry riverbed
    {kPaleInk, theme::Rgb(0xB0305F)},        // 6 sea of static
    {kNightInk, theme::kText},               // 7 the dome
    {theme::Rgb(0x123A7A), theme::Rgb(0x2E6FD8)},  // 8 north beacon
    {theme::Rgb(0x003D4C), theme::Rgb(0x00657D)},  // 9 refraction
    {kNightInk, theme::kDimText},            // 10 long night
    {theme::Rgb(0x003D4C), theme::Rgb(0x00657D)},  // 11 midnight frequency
    {kNightInk, theme::Rgb(0xFFC4E4)},       // 12 wheel of chance
    {kNightInk, theme::Rgb(0xFFE7C9)},       // 13 before dawn
    {kPaleInk, theme::Rgb(0xB0305F)},        // 14 homecoming
}};

// The music of each background; most share the title theme.
std::string MusicOf(int index) {
    switch (index) {
        case 7: return "s/observatory/preview";
        case 12: return "s/wheelof4tune/preview";
        case 14: return "s/onlyonelight/preview";
        // Any index without a case of its own lands here, so a new background needs no entry to
        // have music.
        default: return "music/title";
    }
}

Node Picture(Node parent, const std::string& name, const std::string& key) {
    Node holder = parent.Add(name, Box{.anchor = Anchor::Fill});
    Image& image = holder.Get().AddComponent<Image>();
    image.raycastTarget = false;
    // Transparent until the first sprite arrives, so no blank rectangle shows while it loads. The
    // picture also takes no pointer input, which leaves the tap to the area meant for it.
    image.color = kWhite.WithAlpha(0.0f);
    holder.Get().AddComponent<LazyPicture>().key = key;
    return holder;
}

// The index is not checked and must lie within kForegrounds. The object is appended to the
// manager's list, so its place there matches the index only if the calls run upwards from 0.
void BuildForeground(Node parent, TTSManager& manager, int index) {
    const ForegroundLook& look = kForegrounds[size_t(index)];
    Node fore = parent.Add(fmt::format("Foreground {}", index), Box{.anchor = Anchor::Fill});
    fore.Add("Logo", Text{.raw = "ZORVANE", .anchor = Anchor::Centre, .offset = {0, 140}, .size = {2000, 280},
                          .type = kLogoType, .color = look.logo, .align = Align::Centre, .tracking = 0.32f});
    // Each background has its own caption key: index 4 reads "tap_to_start_name_4". It shares the
    // logo's ink at 70 per cent opacity.
    fore.Add("Name", Caption{.text = fmt::format("tap_to_start_name_{}", index), .anchor = Anchor::Centre,
                             .offset = {0, -20}, .size = {1200, 48}, .type = theme::kTypeLabel,
                             .color = look.logo.WithAlpha(0.7f), .align = Align::Centre});
    Node prompt = fore.Add("Tap To Start", Text{.text = "tap_to_start", .anchor = Anchor::Bottom, .offset = {0, 300},
                                                .size = {1200, 72}, .type = theme::kTypeTitle, .color = look.prompt,
                                                .align = Align::Centre, .upper = true, .tracking = 0.3f});
    prompt.Get().AddComponent<Pulse>();
    manager.foregroundObjects.push_back(&fore.Get());
}

void BuildConsent(Node root, TTSManager& manager) {
    Node row = root.Add("Consent", Row{.anchor = Anchor::BottomRight, .offset = {-theme::kMargin, 64}, .gap = theme::kGap});
    Node box = row.Add("Check", Panel{.size = {theme::kTouchTarget, theme::kTouchTarget},
                                     .look = PanelLook{.cut = theme::kStep * 2}});
    Image& tick = box.Add("Tick", Box{.anchor = Anchor::Centre, .size = {48, 48}}).Get().AddComponent<Image>();
    tick.color = theme::kOrange;
    // The tick lies over the box that carries the toggle, so it must not take the press itself.
    tick.raycastTarget = false;
    Toggle& toggle = box.Get().AddComponent<Toggle>();
    toggle.graphic = &tick;
    TTSManager* target = &manager;
    toggle.onValueChanged.Connect(manager.Watch(), [target](bool on) { target->PrivacyToggled(on); });
    manager.privacyToggle = &toggle;
    row.Add("Terms", Text{.text = "login_privacy", .size = {820, 64}, .type = theme::kTypeLabel,
                          .color = theme::kText, .prose = true});
    kit::ButtonNode age = row.Add("Age", kit::Button{.text = "title_age_rating", .size = {240, theme::kTouchTarget}});
    age.OnClick(manager, &TTSManager::ShowAgeNotice);
    // The age rating notice belongs to the China edition: a global build takes the button away.
    auto& flavour = age.Get().AddComponent<ui::PlatformUIAction>();
    flavour.platformMatch = ui::EPlatformMatch::Global;
    flavour.destroyMe = true;
    row.Add("Report", kit::Button{.text = "debug_upload_data", .size = {400, theme::kTouchTarget}})
        .OnClick(manager, &TTSManager::UploadDebugData);
}

// Builds the bar and status line that SetProgress writes to. The group stays hidden until the
// backend initialisation shows it, and is hidden again when that ends.
void BuildProgress(Node root, TTSManager& manager) {
    Node group = root.Add("Backend Progress", Box{.anchor = Anchor::Bottom, .offset = {0, 200}, .size = {1400, 120}});
    Node track = group.Add("Track", Box{.anchor = Anchor::Bottom, .offset = {0, 0}, .size = kProgressSize});
    track.Get().AddComponent<Image>().color = theme::kPanel.WithAlpha(0.85f);
    Image& fill = track.Add("Fill", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
    fill.color = theme::kCyan;
    // The filled type is what makes fillAmount visible as a length: at 0.55 the cyan part covers
    // 770 of the track's 1400 units.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    Node text = group.Add("Status", Text{.anchor = Anchor::Top, .size = {1400, 56}, .type = theme::kTypeLabel,
                                         .color = theme::kText, .align = Align::Centre});
    manager.backendProgress = &group.Get();
    manager.backendProgressFill = &fill;
    manager.backendProgressText = text.TextLabel();
    group.Get().SetActive(false);
}

}  // namespace

void LazyPicture::OnEnabled() {
    // The key is read at this moment, so changing it on an enabled picture has no effect until the
    // next enabling.
    if (!key.empty()) handle_ = GetWorld().Service<Assets>().LoadSprite(key);
    // Disabling takes the sprite off the image, so Update has to assign it again after each
    // enabling.
    shown_ = false;
}

void LazyPicture::OnDisabled() {
    // The image lets go of the sprite before the handle is released, so it never points at a
    // sprite this component no longer holds.
    if (auto* image = GetObject().GetComponent<Image>()) image->SetSprite(nullptr);
    handle_.Release();
}

void LazyPicture::Update() {
    // Polls until the load has ended, then does nothing more until the next enabling. A load that
    // ended without a sprite also stops the polling: it is not tried again, and the image is left
    // as it was.
    if (shown_ || !handle_.Done()) return;
    shown_ = true;
    if (auto* image = GetObject().GetComponent<Image>(); image && handle_.Ready()) {
        image->SetSprite(handle_.Get());
        image->color = kWhite;
    }
}

void Pulse::Update() {
    // Unscaled time keeps the prompt pulsing when the game's time scale changes. The remainder
    // keeps t_ below one period, so it does not lose precision on a title left open for long;
    // period must not be zero.
    t_ = std::fmod(t_ + float(GetWorld().Time().unscaledDeltaTime), period);
    // A cosine starts at its peak: the wave is 1 at the start of a period, 0.5 after a quarter and
    // 0 at the half. With a low of 0.4, for example, the opacity runs 1, 0.7, 0.4 and back.
    const float wave = 0.5f + 0.5f * std::cos(t_ / period * 6.2831853f);
    const float alpha = low + (1.0f - low) * wave;
    // Only the opacity is written, so the prompt keeps the colour chosen for its background.
    if (auto* label = GetObject().GetComponent<Label>()) label->color.a = alpha;
}

// The order in which children are added is also their stacking order: ink, backgrounds,
// photograph, tap area, foregrounds, version, consent row, progress. Moving the tap area after the
// consent row would put it over that row's buttons.
void BuildTapToStart(Scene& scene) {
    Object& canvasObject = scene.CreateRoot("TapToStart");
    Node root = MakeCanvas(canvasObject);
    Image& ink = root.Add("Ink", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
    ink.color = theme::kInk;
    ink.raycastTarget = false;
    // Created before any widget, since the builders below store their results in it.
    TTSManager& manager = canvasObject.AddComponent<TTSManager>();
    // The backend's connection opens while the title shows, before the first tap needs it.
    if (FrontServices* services = scene.GetWorld().TryService<FrontServices>(); services && services->online) {
        canvasObject.AddChild("WarmupServer").AddComponent<WarmupServer>(*services->online->net);
    }

    Node backgrounds = root.Add("Backgrounds", Box{.anchor = Anchor::Fill});
    for (int i = 0; i < TTSManager::kTitleBackgrounds; ++i) {
        // The number is padded to two digits, so background 7 asks for the prefix followed by
        // "07".
        Node picture = Picture(backgrounds, fmt::format("Background {}", i), fmt::format("{}{:02}", kTitleBackgroundPrefix, i));
        manager.backgroundObjects.push_back(&picture.Get());
        manager.bgms.push_back(MusicOf(i));
        // An inactive background holds no sprite, so the full-screen pictures are not all kept
        // loaded at once.
        picture.Get().SetActive(false);
    }
    // The photograph that only the first background shows: the station by day, pinned to the night.
    Node photo = root.Add("DiePhoto", Panel{.anchor = Anchor::BottomLeft, .offset = {220, 260}, .size = {520, 400},
                                            .look = PanelLook{.line = theme::kText.WithAlpha(0.6f)}});
    Node photoPicture = Picture(photo, "Picture", "title/photo");
    // Insets the picture within its frame by 4 per cent of 520 and 5 per cent of 400, which gives
    // a nearly even border of about 20 units.
    photoPicture.Rect().anchorMin = {0.04f, 0.05f};
    photoPicture.Rect().anchorMax = {0.96f, 0.95f};
    manager.DiePhoto = &photo.Get();

    // The whole screen is the tap; the consent row and its buttons lie above it.
    root.Add("Tap Area", Box{.anchor = Anchor::Fill}).Get().AddComponent<zv::Button>().onClick.Connect(
        manager.Watch(), [target = &manager] { target->Login(); });
    Object& tapArea = *root.Get().FindChild("Tap Area");
    // The button has no graphic of its own; this clear image gives it a surface across the screen
    // without hiding what lies beneath.
    tapArea.AddComponent<Image>().color = kClear;

    Node foregrounds = root.Add("Foregrounds", Box{.anchor = Anchor::Fill});
    for (int i = 0; i < TTSManager::kTitleBackgrounds; ++i) {
        BuildForeground(foregrounds, manager, i);
        // The last element is the foreground just built.
        manager.foregroundObjects.back()->SetActive(false);
    }

    Node version = root.Add("Version", Text{.anchor = Anchor::TopLeft, .offset = {40, -30}, .size = {900, 48},
                                            .type = theme::kTypeSmall, .color = theme::kText.WithAlpha(0.5f)});
    // Puts the pivot at the top left corner, so the offset places that corner and the text extends
    // right and down from it.
    version.Rect().pivot = {0, 1};
    Node outline = version.Add("Outline", Text{.anchor = Anchor::Fill, .type = theme::kTypeSmall});
    outline.Get().SetActive(false);
    manager.versionText = version.TextLabel();
    // Starts hidden and without text; the manager reaches it through versionText.
    version.Get().SetActive(false);

    BuildConsent(root, manager);
    BuildProgress(root, manager);
}

}  // namespace zv
