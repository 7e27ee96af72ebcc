/*
 * Builds the cover's object tree and runs its closing and opening. BuildTransitionCover hands the
 * same masks to two components: TransitionVersioning gets their images to paint,
 * TransitionCoverMotion their rectangles to move. Close drives both movements through Place, where
 * 1 is shut and 0 is open, and between them waits for the animator to reach "Opening". The
 * animator moves nothing itself; it only carries that signal.
 */
#include "ui/transition/transition_cover.h"

#include "core/scenes/scene_man.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/ease.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "ui/transition/transition_versioning.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv::ui {

namespace {
using namespace kit;
constexpr glm::vec2 kMask{1440.0f, 1440.0f};  // each mask covers a little more than half, so that they overlap
constexpr float kOpenOffset = 2000.0f;  // beyond the widest screen's half
constexpr float kOverlap = 160.0f;

// A zero size means fill the parent, and `anchor` and `offset` are then ignored. Pictures take no
// touches; that is left to the veil.
Ref<Image> Picture(Node parent, const char* name, Anchor anchor, glm::vec2 offset, glm::vec2 size, Color colour = kWhite) {
    Node node = size == glm::vec2(0.0f) ? parent.Add(name, Box{.anchor = Anchor::Fill})
                                        : parent.Add(name, Box{.anchor = anchor, .offset = offset, .size = size});
    auto& image = node.Get().AddComponent<Image>();
    image.color = colour;
    image.raycastTarget = false;
    return &image;
}
}  // namespace

namespace {
// The cover's one state change: "Die" leaves the standing state for the opening.
std::shared_ptr<const AnimatorController> CoverController() {
    // Made once and shared by all covers. Neither state has a clip, and nothing leads back out of
    // "Opening", so a "Die" that takes effect while the masks still close is found afterwards by
    // the wait in Close.
    static const auto controller = std::make_shared<const AnimatorController>(
        std::vector<AnimatorParameter>{{"Die", ParameterType::Trigger}},
        std::vector<AnimatorLayer>{AnimatorLayer{
            .name = "Base",
            .states = {{"Standing", nullptr, 1.0f, {}}, {"Opening", nullptr, 1.0f, {}}},
            .defaultState = "Standing",
            .anyState = {{.to = "Opening", .conditions = {{"Die", ConditionMode::If, 0.0f}}}},
        }});
    return controller;
}
}  // namespace

void TransitionCoverMotion::Start() { StartRoutine(Close()); }

void TransitionCoverMotion::Place(float closed) {
    // At closed = 0.875 the left mask stands at -250 and the right at 250, with the art at alpha
    // 0.875; at 1 both offsets are 0.
    if (RectTransform* left = maskLeft.TryGet()) left->anchoredPosition.x = -kOpenOffset * (1.0f - closed);
    if (RectTransform* right = maskRight.TryGet()) right->anchoredPosition.x = kOpenOffset * (1.0f - closed);
    if (CanvasGroup* group = fade.TryGet()) group->alpha = closed;
}

Routine TransitionCoverMotion::Close() {
    World& world = GetWorld();
    float t = 0.0f;
    while (t < 1.0f) {
        t = std::min(1.0f, t + float(world.Time().unscaledDeltaTime) / kClose);
        Place(Evaluate(Ease::OutCubic, t));
        // No wait after the last step, so the ready flag is raised in the same frame in which the
        // masks are placed shut. A long frame is clamped to t = 1 and still ends fully closed.
        if (t < 1.0f) co_await NextFrame{};
    }
    if (SceneMan* manager = SceneMan::Instance()) manager->readyFlag = true;
    Animator* animator = GetObject().GetComponent<Animator>();
    if (!animator) co_return;  // a cover without the opening stays until its owner removes it
    co_await Until([animator] { return animator->IsInState("Opening"); });
    t = 0.0f;
    while (t < 1.0f) {
        // Waiting first leaves the shut cover in place for the frame in which the opening was
        // noticed; the ease then starts slowly, with closed still 0.875 at half time.
        co_await NextFrame{};
        t = std::min(1.0f, t + float(world.Time().unscaledDeltaTime) / kOpen);
        Place(1.0f - Evaluate(Ease::InCubic, t));
    }
    CommonEvents::TransitionAnimEnd();
    world.Destroy(GetObject());
}

void BuildTransitionCover(Object& root) {
    Node canvas = MakeCanvas(root, kTransitionCanvasOrder);
    auto& cover = root.AddComponent<TransitionVersioning>();
    auto& motion = root.AddComponent<TransitionCoverMotion>();
    // Real time: the cover opens also while the game's time stands still.
    root.AddComponent<Animator>(CoverController()).updateMode = AnimatorUpdateMode::Unscaled;
    // A veil that takes every touch while the cover is up.
    Node veil = canvas.Add("Veil", Box{.anchor = Anchor::Fill});
    // The veil lies outside "Art", so the fade of that group does not reach it, and its image
    // keeps its touch setting, unlike those made by Picture.
    veil.Get().AddComponent<Image>().color = kClear;
    Node art = canvas.Add("Art", Box{.anchor = Anchor::Fill});
    motion.fade = &art.Get().AddComponent<CanvasGroup>();
    cover.bg = Picture(art, "Background", Anchor::Fill, {}, {}, theme::kInk);
    cover.bgOver = Picture(art, "BackgroundOver", Anchor::Fill, {}, {});
    // Each mask takes half the screen, whatever its shape, and a little more, so that the two overlap.
    Node left = art.Add("MaskLeft", Box{.anchor = Anchor::Left, .size = kMask});
    left.Rect().SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
    left.Rect().pivot = {0.0f, 0.5f};
    // With stretched anchors this is added to the anchored half and replaces the width from kMask:
    // on a canvas 2000 wide the mask is 1160, reaching 160 past the middle. The right mask does
    // the same, and kOpenOffset has to exceed that width to clear the screen.
    left.Rect().sizeDelta = {kOverlap, 0.0f};
    cover.maskLeft = &left.Get().AddComponent<Image>();
    motion.maskLeft = &left.Rect();
    Node right = art.Add("MaskRight", Box{.anchor = Anchor::Right, .size = kMask});
    right.Rect().SetAnchors({0.5f, 0.0f}, {1.0f, 1.0f});
    right.Rect().pivot = {1.0f, 0.5f};
    right.Rect().sizeDelta = {kOverlap, 0.0f};
    cover.maskRight = &right.Get().AddComponent<Image>();
    motion.maskRight = &right.Rect();
    cover.lazerLeft = Picture(left, "Beam", Anchor::Right, {-40, 0}, {160, 1440});
    cover.lazerRight = Picture(right, "Beam", Anchor::Left, {40, 0}, {160, 1440});
    // Stretches the beams over the full height of their masks in place of the fixed 1440; as
    // children of the masks they travel with the seam.
    for (const Ref<Image>& beam : {cover.lazerLeft, cover.lazerRight}) {
        RectTransform* rect = beam->GetRect();
        rect->anchorMin.y = 0.0f;
        rect->anchorMax.y = 1.0f;
        rect->sizeDelta.y = 0.0f;
    }
    cover.label = Picture(art, "Label", Anchor::Centre, {0, 60}, {1040, 260});
    cover.chip = Picture(art, "Chip", Anchor::Centre, {0, -170}, {360, 96});
    cover.lightAdd = Picture(art, "Light", Anchor::Fill, {}, {}, kClear);
    using V = TransitionVersioning::V;
    // Each row holds version, light colour, black-out and extra wait. TransitionVersioning paints
    // only a version that has a row here.
    cover.versionSpecs = {
        {V::Normal, theme::kPurple.WithAlpha(0.10f), false, 0.0f},
        {V::Clear, theme::kGold.WithAlpha(0.14f), false, 0.0f},
        {V::Failed, theme::kRed.WithAlpha(0.14f), false, 0.0f},
        {V::CV, theme::Rgb(0xE58CFF, 0.16f), true, 0.6f},
    };
}

Template TransitionCoverTemplate() { return Template{"TransitionCover", [](Object& root) { BuildTransitionCover(root); }}; }

void BuildTransitionCoverScene(Scene& scene) {
    World::Batch batch(scene.GetWorld());
    BuildTransitionCover(scene.CreateRoot("TransitionCover"));
}

}  // namespace zv::ui
