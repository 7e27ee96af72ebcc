/*
 * Turns drags into page steps and cross-fades layers of canvas groups. A strip's content rests
 * centred at half its width; Update reports its offset through OnUpdateX, and a release past a
 * threshold asks TryFlyStart for a flight. While isFlying is set, drags and scrolls are ignored
 * until EndFlying recentres the strip or TryCorrupt lets a new drag break in. The large cover
 * reports a direction instead of flying. The step tabs and the scene switcher stand apart from
 * this and animate by frame time.
 */
#include "front/menu/paged_scroll.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/label.h"
#include "ui/widgets/theme.h"

namespace zv {
namespace {

float EaseOutQuart(float s, float e, float t) { return s + (e - s) * (1.0f - std::pow(1.0f - t, 4.0f)); }

}  // namespace

// --- Page strips -------------------------------------------------------------------------------------------------

float VirtualScrollStrip::CentreX() const { return ContentCentre().x - ViewBounds().x; }

void VirtualScrollStrip::SetCentreX(float x) {
    glm::vec2 centre = ContentCentre();
    centre.x = ViewBounds().x + x;
    SetContentCentre(centre);
}

// Movement is stopped before recentring, so leftover scroll speed can't carry the strip off its
// rest position.
void VirtualScrollStrip::EndFlying() {
    isMoving = false;
    isFlying = false;
    StopMovement();
    SetCentreX(HalfWidth());
}

void VirtualScrollStrip::CorruptFlying(float newViewDelta) {
    isFlying = false;
    // Rescales an offset measured in half views to the shorter drag range. With HalfWidth 500,
    // DragHalfWidth 100 and a delta of 250, the centre lands at 500 + 0.5 * 100 = 550.
    SetCentreX(HalfWidth() + newViewDelta / HalfWidth() * DragHalfWidth());
}

// isFlying takes the callback's answer, so a refused flight, or no callback at all, leaves the
// strip free to be dragged.
void VirtualScrollStrip::_flyTo(int delta) { isFlying = TryFlyStart ? TryFlyStart(delta) : false; }

void VirtualScrollStrip::OnBeginDrag(PointerEvent& event) {
    if (!isFlying) {
        ScrollView::OnBeginDrag(event);
        isMoving = true;
        return;
    }
    const auto [ok, v] = TryCorrupt ? TryCorrupt() : std::pair{false, 0.0f};
    if (!ok) return;  // the drag does not start; the flight goes on
    // The flag has to fall before the drag goes on, since OnDrag drops events while it is set; the
    // centre is placed before the base class begins its drag.
    isFlying = false;
    SetCentreX(HalfWidth() + v / HalfWidth() * DragHalfWidth());
    ScrollView::OnBeginDrag(event);
}

void VirtualScrollStrip::OnDrag(PointerEvent& event) {
    if (!isFlying) ScrollView::OnDrag(event);
}

void VirtualScrollStrip::OnScroll(glm::vec2 delta) {
    if (!isFlying) ScrollView::OnScroll(delta);
}

void VirtualScrollStrip::Update() {
    if (OnUpdateX) OnUpdateX(isFlying, ViewDelta(), Source());
}

void FullScreenVirtualScrollRect::OnEndDrag(PointerEvent& event) {
    if (isFlying) return;
    ScrollView::OnEndDrag(event);
    const float centre = CentreX();
    // Pulling the content right past the threshold asks for step -1, pulling it left for +1. With
    // HalfWidth 500 and DragHalfWidth 100, a centre of 601 asks for -1 and 600 for nothing.
    if (centre > HalfWidth() + DragHalfWidth()) {
        isFlying = TryFlyStart ? TryFlyStart(-1) : false;
    } else if (centre < HalfWidth() - DragHalfWidth()) {
        isFlying = TryFlyStart ? TryFlyStart(+1) : false;
    }
}

int LogoVirtualScorllRect::StepsAt(float centreX) const {
    // The cast drops the fraction on both sides, so a quotient of 1.9 gives 1 and -0.6 gives 0. A
    // short pull therefore starts no flight, and a long one is capped at kMaxSteps.
    const int steps = int((HalfWidth() - centreX) / (width * kStepShare));  // toward zero
    return std::clamp(steps, -kMaxSteps, kMaxSteps);
}

void LogoVirtualScorllRect::OnEndDrag(PointerEvent& event) {
    if (isFlying) return;
    ScrollView::OnEndDrag(event);
    const int steps = StepsAt(CentreX());
    if (steps == 0) return;
    isFlying = TryFlyStart ? TryFlyStart(steps) : false;
}

// --- Large cover -------------------------------------------------------------------------------------------------

std::optional<LargeCoverVirtualScrollRect::Direction> LargeCoverVirtualScrollRect::DirectionAt(glm::vec2 centre) const {
    // The rest position is (half, -half), measured from the view's top left with y upward. With
    // width 800 and a border of 0.25, x above 600 is Right and below 200 is Left; y above -200 is
    // Top and below -600 is Bottom. The horizontal tests come first, so a diagonal pull past both
    // borders counts as horizontal.
    const float half = width * 0.5f;
    const float b = width * dragHalfwayBorder;
    if (centre.x > half + b) return Direction::Right;
    if (centre.x < half - b) return Direction::Left;
    if (centre.y > -half + b) return Direction::Top;
    if (centre.y < -half - b) return Direction::Bottom;
    return std::nullopt;
}

void LargeCoverVirtualScrollRect::OnBeginDrag(PointerEvent& event) {
    _isOk = true;
    ScrollView::OnBeginDrag(event);
}

void LargeCoverVirtualScrollRect::OnEndDrag(PointerEvent& event) {
    ScrollView::OnEndDrag(event);
    if (!_isOk) return;
    const Rect view = ViewBounds();
    const glm::vec2 c = ContentCentre();
    // Subtracting the view's upper edge makes y negative inside the view, as DirectionAt expects.
    const glm::vec2 centre{c.x - view.x, c.y - (view.y + view.height)};
    if (const auto direction = DirectionAt(centre); direction && OnDirectionTrigger) OnDirectionTrigger(*direction);
}

// --- Step tabs ---------------------------------------------------------------------------------------------------

void StepTabManager::Start() { SetStep(0); }

// Earlier tabs turn cyan, the current one white, later ones the third colour. blocksRaycasts
// doubles as the fade target that Update reads, so the chosen content takes input at once, before
// it is fully visible.
void StepTabManager::SetStep(int stepIndex) {
    for (int i = 0; i < int(tabs.size()); ++i) {
        const Color colour = i == stepIndex ? kWhite : i < stepIndex ? theme::kCyan : theme::Rgb(0xC37846);
        if (Graphic* image = tabs[size_t(i)].image.TryGet()) image->color = colour;
        if (Label* text = tabs[size_t(i)].text.TryGet()) text->color = colour;
    }
    for (int j = 0; j < int(tabContentAlphas.size()); ++j) {
        if (CanvasGroup* group = tabContentAlphas[size_t(j)].TryGet()) group->blocksRaycasts = j == stepIndex;
    }
}

void StepTabManager::Update() {
    const float dt = float(GetWorld().Time().deltaTime);
    for (const Ref<CanvasGroup>& ref : tabContentAlphas) {
        if (CanvasGroup* group = ref.TryGet()) {
            const float rate = group->blocksRaycasts ? kFadeInRate : -kFadeOutRate;
            group->alpha = std::clamp(group->alpha + rate * dt, 0.0f, 1.0f);
        }
    }
}

// --- Micro scene switcher ----------------------------------------------------------------------------------------

void AlbumSelectMicroSceneSwitcher::ToLower() {
    upperToLowerProgress = 0.0f;
    StartRoutine(Run(true));
}

void AlbumSelectMicroSceneSwitcher::ToUpper() {
    log::Info("ToUpper");
    StartRoutine(Run(false));
}

// Both layers are active but deaf to input while they cross, so a tap can't reach either one
// midway. At the end the hidden layer is deactivated and the shown one takes input again.
Routine AlbumSelectMicroSceneSwitcher::Run(bool toLower) {
    for (const Ref<CanvasGroup>& layer : {upper, lower}) {
        if (CanvasGroup* group = layer.TryGet()) {
            group->GetObject().SetActive(true);
            group->blocksRaycasts = false;
        }
    }
    auto scale = [](const Ref<CanvasGroup>& layer, float s) {
        if (CanvasGroup* group = layer.TryGet()) group->GetObject().GetTransform().SetLocalScale({s, s, 1.0f});
    };
    while (true) {
        // The clamp makes the last step land on exactly 1, which both ends the loop and leaves the
        // layers at their final scale and alpha.
        upperToLowerProgress = std::clamp(upperToLowerProgress + float(GetWorld().Time().deltaTime) / kSeconds, 0.0f, 1.0f);
        const float t = upperToLowerProgress;
        if (toLower) {
            scale(upper, EaseOutQuart(1.0f, 1.4f, t));
            scale(lower, EaseOutQuart(0.85f, 1.0f, t));
            if (upper) upper->alpha = EaseOutQuart(1.0f, 0.0f, t);
            if (lower) lower->alpha = EaseOutQuart(0.0f, 1.0f, t);
        } else {
            scale(upper, EaseOutQuart(1.4f, 1.0f, t));
            scale(lower, EaseOutQuart(1.0f, 0.85f, t));
            if (upper) upper->alpha = EaseOutQuart(0.0f, 1.0f, t);
            if (lower) lower->alpha = EaseOutQuart(1.0f, 0.0f, t);
        }
        if (t >= 1.0f) break;
        co_await NextFrame{};
    }
    CanvasGroup* gone = toLower ? upper.TryGet() : lower.TryGet();
    CanvasGroup* shown = toLower ? lower.TryGet() : upper.TryGet();
    if (gone) gone->GetObject().SetActive(false);
    if (shown) shown->blocksRaycasts = true;
    // ToUpper doesn't reset the progress itself, so it relies on the finished run leaving it at
    // zero.
    upperToLowerProgress = 0.0f;
}

}  // namespace zv
