/*
 * Builds the boot screen as plain objects and hands their references to one Bootloader, which then
 * runs the sequence. What must wait starts switched off: the notices and the language row are
 * inactive, and the CommonEvents that opens the title is disabled until Bootloader enables it. The
 * blackout is a separate template whose fade watches the active scene to learn when to clear, so
 * nothing here has to tell it that loading is over.
 */
#include "front/boot/boot_layout.h"

#include <array>

#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "front/boot/bootloader.h"
#include "online/signin/small_components.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv {
namespace {

using namespace kit;

constexpr glm::vec2 kNoticeSize{2560.0f, 1440.0f};

struct LanguageChoice {
    const char* code;
    const char* name;  // each language in its own words
};
constexpr std::array kLanguages{LanguageChoice{"zh", "简体中文"}, LanguageChoice{"tc", "繁體中文"},
                                LanguageChoice{"jp", "日本語"}, LanguageChoice{"en", "English"}};

Ref<Image> NoticeHolder(Node root, const char* name) {
    Node holder = root.Add(name, Box{.anchor = Anchor::Centre, .size = kNoticeSize});
    Image& image = holder.Get().AddComponent<Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    image.color = kWhite.WithAlpha(0.0f);
    // Inactive as well as transparent; Bootloader sets the picture and alpha 0 before it activates
    // the holder, so the fade begins from nothing.
    holder.Get().SetActive(false);
    return &image;
}

void OpenTitle() {
    // A boot without a SceneMan still reaches the title, by a direct load.
    if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(Bootloader::kTitleScene, false);
    } else {
        World::Current().Scenes().Load(Bootloader::kTitleScene);
    }
}

}  // namespace

void BuildBootScene(Scene& scene) {
    Object& canvasObject = scene.CreateRoot("Bootloader");
    Node root = MakeCanvas(canvasObject);
    Image& ink = root.Add("Ink", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
    ink.color = theme::kInk;
    ink.raycastTarget = false;

    auto& events = canvasObject.AddComponent<CommonEvents>();
    events.startingCall = &OpenTitle;
    // Left enabled, it would open the title without waiting for the notices.
    events.SetEnabled(false);

    auto& boot = canvasObject.AddComponent<Bootloader>();
    boot.commonEvents = &events;
    boot.earphoneImage = NoticeHolder(root, "Earphone");
    boot.epilepsyImage = NoticeHolder(root, "Epilepsy");

    Node languages = root.Add("Languages", Row{.anchor = Anchor::Bottom, .offset = {0, 120}, .gap = theme::kGapWide});
    for (const LanguageChoice& choice : kLanguages) {
        Bootloader* target = &boot;
        std::string code = choice.code;
        languages.Add(choice.code, kit::Button{.raw = choice.name, .size = {400, theme::kButtonHeight}})
            .OnClick(boot.Watch(), [target, code] { target->OnPressLanguage(code); });
    }
    // Agrees with isLanguageSelected, which starts true; Bootloader::Update shows the row once
    // that flag turns false.
    languages.Get().SetActive(false);
    boot.languageButtons = &languages.Get();

    // The sign-in state's holder, kept for the whole run from here.
    scene.CreateRoot("KgNetwork").AddComponent<KgNetwork>();

    auto& frames = canvasObject.AddComponent<TargetFrameRateCalculator>();
    (void)frames;
}

void BlackoutFade::OnCreated() {
    // Only the address is kept, for comparison; the scene itself may be gone when the fade-out
    // starts.
    const Scene* active = GetWorld().Scenes().Active();
    startScene_ = active;
}

void BlackoutFade::Update() {
    // At 60 frames a second a step is about 0.037, so a full fade takes some 27 frames; unscaled
    // time keeps it moving when the game's time is slowed or stopped.
    const float step = float(GetWorld().Time().unscaledDeltaTime) / kFade;
    // Latched: once another scene has been active the cover only clears, starting from whatever
    // alpha it had reached.
    if (!leaving_ && GetWorld().Scenes().Active() != startScene_) leaving_ = true;
    alpha_ = leaving_ ? std::max(0.0f, alpha_ - step) : std::min(1.0f, alpha_ + step);
    if (auto* group = GetObject().GetComponent<CanvasGroup>()) group->alpha = alpha_;
}

Template MakeBlackoutTemplate() {
    return Template{"Blackout", [](Object& root) {
                        Node canvas = MakeCanvas(root, kBlackoutCanvasOrder);
                        root.AddComponent<CanvasGroup>().alpha = 0.0f;
                        Image& black = canvas.Add("Black", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
                        black.color = theme::kInkDeep;
                        root.AddComponent<BlackoutFade>();
                        // Bootloader looks for this component on the instance and adds one only
                        // when it is missing.
                        root.AddComponent<Blackouter>();
                    }};
}

}  // namespace zv
