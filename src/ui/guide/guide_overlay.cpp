/*
 * Builds the guide's overlay in code, and a sample scene that runs it over two buttons.
 * BuildGuideOverlay creates one root with the canvas, the manager and the canvas group, then fills
 * the manager's pointers as it makes the veil, the highlighter, its frame and four text slots. The
 * manager refers to these objects without owning them, so they have to stay alive as long as it
 * uses them. The sample scene builds its buttons and the overlay first, then gives both to a
 * scripter.
 */
#include "ui/guide/guide_overlay.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/guide/user_helper.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv::ui {

namespace {
using namespace kit;
constexpr Color kVeil = theme::Rgb(0x04060E, 0.55f);
constexpr glm::vec2 kSlot{1200.0f, 200.0f};
}  // namespace

UserHelperManager& BuildGuideOverlay(Scene& scene) {
    Object& root = scene.CreateRoot("GuideOverlay");
    Node canvas = MakeCanvas(root, kGuideCanvasOrder);
    auto& manager = root.AddComponent<UserHelperManager>();
    manager.alpha = &root.AddComponent<CanvasGroup>();

    Node veil = canvas.Add("Veil", Box{.anchor = Anchor::Fill});
    veil.Get().AddComponent<Image>().color = kVeil;
    // The veil fills the canvas, and its catcher needs the manager's address, so the manager is
    // added before it.
    veil.Get().AddComponent<GuideTapCatcher>().manager = &manager;

    // The tap zone and, over it, the visible frame: a glowing outline, see-through inside.
    Node zone = canvas.Add("Highlighter", Box{.size = {100, 100}});
    manager.highlighter = &zone.Rect();
    PanelLook look = PanelLook::Plain();
    look.fill = Fill{kClear, kClear};
    look.line = theme::kOrange;
    look.lineWidth = 2 * theme::kLineWidth;
    look.glow = theme::kOrange.WithAlpha(0.45f);
    Node frame = canvas.Add("HighlighterShape", Panel{.size = {100, 100}, .look = look});
    // The frame lies over the tap zone; as a raycast target it would take the taps meant for the
    // zone.
    frame.Get().GetComponent<PanelShape>()->raycastTarget = false;
    manager.highlighterShape = &frame.Rect();

    // Slots 0 to 3 sit above, below, left and right of their anchor, and the manager's arrays keep
    // that order. The side texts align inwards: the left slot to its right edge, the right slot to
    // its left.
    const glm::vec2 places[4] = {{0, 420}, {0, -420}, {-640, 0}, {640, 0}};
    const Align aligns[4] = {Align::Centre, Align::Centre, Align::Right, Align::Left};
    for (int i = 0; i < 4; ++i) {
        Node slot = canvas.Add("Text" + std::to_string(i), Panel{.offset = places[i], .size = kSlot});
        slot.Get().GetComponent<PanelShape>()->raycastTarget = false;
        Node text = slot.Add("Text", Text{.anchor = Anchor::Fill, .type = theme::kTypeBody, .align = aligns[i],
                                          .prose = true});
        text.Rect().Stretch(theme::kInset, theme::kGap, theme::kInset, theme::kGap);
        Label* label = text.TextLabel();
        // Label and slot share an index, so texts[2] is the label inside textSlots[2]; reordering
        // one array alone would show the wrong slot.
        manager.texts[size_t(i)] = label;
        manager.textSlots[size_t(i)] = &slot.Get();
        slot.Get().SetActive(false);
    }
    // The whole overlay starts inactive, as does each slot, so showing a text takes both the root
    // and its slot being activated.
    root.SetActive(false);
    return manager;
}

void BuildGuideOverlayScene(Scene& scene) {
    World::Batch batch(scene.GetWorld());
    Object& root = scene.CreateRoot("GuideOverlaySheet");
    Node canvas = MakeCanvas(root);
    canvas.Add("Backdrop", Backdrop{});
    ButtonNode play = canvas.Add("Play", PrimaryButton{.text = "setting_tab_gameplay", .anchor = Anchor::TopRight,
                                                        .offset = {-80, -184}, .size = {1100, 360},
                                                        .type = theme::kTypeHero});
    ButtonNode settings = canvas.Add("Settings", kit::Button{.text = "settings_title", .anchor = Anchor::BottomRight,
                                                        .offset = {-80, 80}, .size = {348, 128}});
    UserHelperManager& overlay = BuildGuideOverlay(scene);
    auto& guide = root.AddComponent<UserHelperScripter>();
    guide.manager = &overlay;
    guide.helperKey = "menu";
    guide.alwaysStart = true;
    // The steps keep the addresses of the buttons' rects, so the buttons must exist before this
    // list and outlast its use.
    guide.scripts = {{"the play button", &play.Rect(), TextPosition::Bottom, false, {}, {}},
                     {"the settings", &settings.Rect(), TextPosition::Left, true, {}, {}}};
}

}  // namespace zv::ui
