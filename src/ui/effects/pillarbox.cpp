/*
 * Keeps the picture at the reference aspect on wider screens and fills the strips left at the
 * sides. One CameraResolution, kept across scene loads, adjusts a camera's viewport just before
 * culling. The side bars derive their width from the same PillarboxViewport calculation, so they
 * match the strips. BuildPillarbox assembles the service, the bars and the clock once and
 * afterwards returns the standing instance.
 */
#include "ui/effects/pillarbox.h"

#include "base/clock.h"
#include "core/logs/local_time.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/effects/screen_adaptation.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

#include <fmt/format.h>

namespace zv::ui {
namespace {

// Set by the first CameraResolution to be created and reset only when that same one is destroyed.
CameraResolution* gInstance = nullptr;

}  // namespace

std::optional<glm::vec4> PillarboxViewport(const glm::vec4& current, int width, int height) {
    // An empty result means that the caller leaves the viewport as it is; here it also keeps a
    // zero height out of the division.
    if (width <= 0 || height <= 0) return std::nullopt;
    if (height > width) return glm::vec4(0.0f, current.y, 1.0f, current.w);  // portrait: the full width
    const float r = (float(width) / float(height)) / kReferenceAspect;
    if (r <= 1.0f) return std::nullopt;
    // For a screen 1.25 times as wide as the reference, the width is 1 / 1.25 = 0.8 and the left
    // edge (1 - 0.8) / 2 = 0.1, which leaves a strip of a tenth on both sides.
    return glm::vec4((1.0f - 1.0f / r) / 2.0f, 0.0f, 1.0f / r, 1.0f);
}

bool IsWiderThanReference(int width, int height) {
    return height > 0 && float(width) / float(height) > kReferenceAspect;
}

// --- CameraResolution ---------------------------------------------------------------------------------------------

CameraResolution* CameraResolution::Instance() { return gInstance; }

void CameraResolution::OnCreated() {
    // A second instance removes its whole object and returns before registering, so registered_
    // stays as it was and its destruction does not touch the first one's entry.
    if (gInstance && gInstance != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    gInstance = this;
    registered_ = true;
    GetWorld().KeepAcrossLoads(GetObject());
    CameraResolution* self = this;
    // The callback holds a plain pointer to this component, so OnDestroyed has to cut the
    // connection.
    preCull_ = GetWorld().Service<RenderSystem>().beforeCull.Connect([self](Camera& camera) { self->GlobalPreCull(camera); });
}

void CameraResolution::Start() {
    if (Canvas* canvas = extraInfoCanvas.TryGet()) {
        RenderSystem& render = GetWorld().Service<RenderSystem>();
        // Decided once, at start; later changes of screen size reach the bars through
        // SideBarFitter, not through this switch.
        canvas->GetObject().SetActive(IsWiderThanReference(render.ScreenWidth(), render.ScreenHeight()));
    }
}

void CameraResolution::OnDestroyed() {
    preCull_.Disconnect();
    if (registered_ && gInstance == this) gInstance = nullptr;
}

void CameraResolution::GlobalPreCull(Camera& camera) {
    if (camera.GetObject().GetComponent<CameraResizeBlocking>()) return;
    RenderSystem& render = GetWorld().Service<RenderSystem>();
    // The result depends on the screen and, in portrait, on the y and height that it leaves alone,
    // so applying it again before each cull does not shrink the viewport further.
    if (auto viewport = PillarboxViewport(camera.viewport, render.ScreenWidth(), render.ScreenHeight())) {
        camera.viewport = *viewport;
    }
}

// --- ExtraInfo ----------------------------------------------------------------------------------------------------

std::string ExtraInfo::Format(int hour, int minute) { return fmt::format("{:02}:{:02}", hour, minute); }

void ExtraInfo::Update() {
    static const SystemCalendar kMachine;
    // A Calendar service in the world takes precedence; the machine's own clock is the fallback.
    const Calendar* calendar = GetWorld().TryService<Calendar>();
    const logs::LocalDateTime now = logs::LocalNow(calendar ? *calendar : kMachine);
    std::string s = Format(now.hour, now.minute);
    // The time is formatted every frame, but the label is touched only when the text changes, for
    // example from 09:05 to 09:06.
    if (s == savedTime) return;
    savedTime = std::move(s);
    if (Label* label = time.TryGet()) label->SetText(savedTime);
}

// --- GamePlayBGConeSizeFitter --------------------------------------------------------------------------------------

float GamePlayBGConeSizeFitter::ScaleX(int width, int height) {
    // The inverse of the ratio used for the viewport: a screen 1.25 times as wide as the reference
    // gives 0.8, a narrower one gives more than 1.
    return kReferenceAspect / (float(width) / float(height));
}

void GamePlayBGConeSizeFitter::OnEnabled() {
    RenderSystem& render = GetWorld().Service<RenderSystem>();
    if (render.ScreenHeight() <= 0) return;
    Transform& transform = GetTransform();
    glm::vec3 scale = transform.LocalScale();
    // Replaces the x scale rather than multiplying it, so enabling the object repeatedly does not
    // compound the effect.
    scale.x = ScaleX(render.ScreenWidth(), render.ScreenHeight());
    transform.SetLocalScale(scale);
}

// --- The side canvas -----------------------------------------------------------------------------------------------

namespace {

constexpr float kBarUnits = 264.0f;  // the narrowest bar that holds the clock, in canvas units
constexpr int kSideCanvasOrder = -100;  // beneath every screen's canvas

// Keeps a bar exactly as wide as the strip the cameras leave at its side.
class SideBarFitter : public ComponentOf<SideBarFitter> {
public:
    bool left = true;

protected:
    void LateUpdate() override {
        RenderSystem& render = GetWorld().Service<RenderSystem>();
        auto viewport = PillarboxViewport({0, 0, 1, 1}, render.ScreenWidth(), render.ScreenHeight());
        auto* rect = GetObject().GetComponent<RectTransform>();
        // Without a viewport there is no strip to fill, and the bar keeps its last layout.
        if (!rect || !viewport) return;
        const float share = viewport->x;
        // A share of 0.1 spans 0 to 0.1 on the left and 0.9 to 1 on the right. With a zero
        // sizeDelta the bar is exactly as large as its anchors. In portrait the share is 0 and the
        // bar collapses onto the edge.
        rect->SetAnchors({left ? 0.0f : 1.0f - share, 0.0f}, {left ? share : 1.0f, 1.0f});
        rect->sizeDelta = {0.0f, 0.0f};
        rect->anchoredPosition = {0.0f, 0.0f};
        rect->pivot = {0.5f, 0.5f};
        // A bar too narrow for the clock shows only itself: nothing may reach over the play.
        auto* canvas = GetObject().GetComponentInParent<Canvas>();
        // A canvas 2400 units wide with a share of 0.1 gives 240, below the 264 needed, so the
        // contents are hidden; at 3000 units the bar has 300 and shows them.
        const bool roomy = canvas && canvas->CanvasSize().x * share >= kBarUnits;
        for (const auto& child : GetObject().Children()) {
            // The edge line is recognised by name, so this text must match the one in BuildBar.
            // SetActive is called only when the state really changes.
            if (child->Name() != "Edge" && child->ActiveSelf() != roomy) child->SetActive(roomy);
        }
    }
};

void BuildBar(kit::Node canvas, const char* name, bool left) {
    using namespace kit;
    // A quiet strip at the screen's edge: ink with a faint line on its inner side.
    Node bar = canvas.Add(name, Box{.anchor = left ? Anchor::Left : Anchor::Right, .size = {kBarUnits, 0}});
    // A starting layout, kBarUnits wide against the screen's edge, which SideBarFitter overwrites
    // as soon as there is a viewport to follow.
    RectTransform& rect = bar.Rect();
    rect.anchorMin = {left ? 0.0f : 1.0f, 0.0f};
    rect.anchorMax = {left ? 0.0f : 1.0f, 1.0f};
    rect.pivot = {left ? 0.0f : 1.0f, 0.5f};
    rect.sizeDelta = {kBarUnits, 0.0f};
    rect.anchoredPosition = {0.0f, 0.0f};
    bar.Get().AddComponent<Image>().color = theme::kInkDeep;
    bar.Get().AddComponent<SideBarFitter>().left = left;
    Node edge = bar.Add("Edge", Box{.size = {theme::kLineWidth, 0}});
    // The inner side is the right end of the left bar and the left end of the right one. The line
    // covers the middle 84 percent of the height, from 0.08 to 0.92.
    edge.Rect().anchorMin = {left ? 1.0f : 0.0f, 0.08f};
    edge.Rect().anchorMax = {left ? 1.0f : 0.0f, 0.92f};
    edge.Rect().sizeDelta = {theme::kLineWidth, 0.0f};
    edge.Get().AddComponent<Image>().color = theme::kLine;
}

}  // namespace

CameraResolution& BuildPillarbox(Scene& scene) {
    using namespace kit;
    // The service lives across scenes: a scene built again finds it standing.
    if (CameraResolution* standing = CameraResolution::Instance()) return *standing;
    Object& root = scene.CreateRoot("CameraResolution");
    Object& sideObject = root.AddChild("ExtraInfoCanvas");
    Node side = MakeCanvas(sideObject, kSideCanvasOrder);
    BuildBar(side, "LeftBar", true);
    BuildBar(side, "RightBar", false);
    // The result of FindChild is dereferenced unchecked, so the name has to be the one given to
    // BuildBar above.
    Node left(*side.Get().FindChild("LeftBar"));
    left.Add("Caption", Caption{.text = "side_clock_caption", .anchor = Anchor::Top, .offset = {0, -72}, .size = {248, 40},
                                .align = Align::Centre});
    Node clock = left.Add("Time", Figure{.value = "--:--", .anchor = Anchor::Top, .offset = {0, -112},
                                         .size = {240, 88}, .type = theme::kTypeTitle, .color = theme::kText,
                                         .align = Align::Centre});
    auto& info = clock.Get().AddComponent<ExtraInfo>();
    info.time = clock.TextLabel();
    Node right(*side.Get().FindChild("RightBar"));
    right.Add("Mark", Caption{.raw = "ZORVANE", .anchor = Anchor::Bottom, .offset = {0, 72}, .size = {220, 40},
                              .color = theme::kLine, .align = Align::Centre});
    auto& service = root.AddComponent<CameraResolution>();
    // Start reads this reference to show or hide the canvas, so it has to be set before Start
    // runs.
    service.extraInfoCanvas = sideObject.GetComponent<Canvas>();
    return service;
}

}  // namespace zv::ui
