/*
 * Moves a row of pages sideways by drag or by timed flight, keeping only the current page and its
 * two neighbours active. Input sets up state: a drag fills dragX_, a flight fills startFlyX,
 * flyProgress and indexDelta. Update turns that state into one x for both parents; LateUpdate then
 * lays the pages out again if an order is pending and fades them by their distance from the
 * centre. No flight starts while another runs, and each change made here to currentIndex sets
 * isLateLoadNearbyOrdered_ so that Replace follows.
 */
#include "collection/store/recommend_carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"

namespace zv {

namespace {
float EaseOutExpo(float from, float to, float p) {
    // At p = 1 the formula gives only 1 - 2^-10, about 0.999, so the end is set exactly.
    const float e = p >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * p);
    return from + (to - from) * e;
}
float EaseOutCirc(float from, float to, float p) {
    const float q = p - 1.0f;
    // The max keeps sqrt off negative input should p leave the range 0 to 2.
    return from + (to - from) * std::sqrt(std::max(0.0f, 1.0f - q * q));
}
CanvasGroup& GroupOf(Object& object) {
    if (auto* group = object.GetComponent<CanvasGroup>()) return *group;
    return object.AddComponent<CanvasGroup>();
}
}  // namespace

void RecommendCarousel::Start() {
    for (auto& item : items)
        if (item.id == "main02" || item.id == "main03" || item.id == "main04") item.isUnlocked = true;
    isLateLoadNearbyOrdered_ = true;
}

float RecommendCarousel::FrontX() const { return frontObjectParent ? frontObjectParent->anchoredPosition.x : 0.0f; }

void RecommendCarousel::SetX(float x) {
    if (frontObjectParent) frontObjectParent->anchoredPosition = {x, 0.0f};
    if (lockObjectParent) lockObjectParent->anchoredPosition = {x, 0.0f};
}

bool RecommendCarousel::TryFlyBySlide(int delta) {
    const int target = currentIndex + delta;
    if (target < 0 || target >= static_cast<int>(items.size()) || Flying()) return false;
    isFlyingBySlide_ = true;
    startFlyX = FrontX();
    flyProgress = 0.0f;
    indexDelta = delta;
    return true;
}

void RecommendCarousel::TryFlyByButton(int delta) {
    const int target = currentIndex + delta;
    if (target < 0 || target >= static_cast<int>(items.size()) || Flying()) return;
    isFlyingByButton_ = true;
    startFlyX = FrontX();
    flyProgress = 0.0f;
    indexDelta = delta;
}

std::pair<bool, float> RecommendCarousel::TryCorrupt() {
    const float x = FrontX();
    std::pair<bool, float> result{false, 0.0f};
    // Past half a page the flight counts as done. With width 2560 and indexDelta 1, x = -1600 is
    // below -1280, so the drag goes on from 960, the same spot measured from the new page.
    if (indexDelta == 1 && x < width * corruptBorder - width) result = {true, x + width};
    else if (indexDelta == -1 && x > width - width * corruptBorder) result = {true, x - width};
    if (result.first) {
        currentIndex += indexDelta;
        isLateLoadNearbyOrdered_ = true;
        isFlyingBySlide_ = false;
    }
    return result;
}

void RecommendCarousel::UpdateX(float dt, float viewDelta) {
    float x = 0.0f;
    if (isFlyingByButton_) {
        flyProgress += dt * flySpeed * 1.2f;
        if (flyProgress >= 1.0f) {
            flyProgress = 1.0f;
            // The index moves on while x is still at the far end, -width * indexDelta. Replace,
            // run by the LateUpdate that follows, sets x to 0 and shifts the pages by one width,
            // so the picture stays still.
            currentIndex += indexDelta;
            isFlyingByButton_ = false;
            isLateLoadNearbyOrdered_ = true;
        }
        x = EaseOutExpo(startFlyX, width * static_cast<float>(-indexDelta), flyProgress);
    } else if (isFlyingBySlide_) {
        flyProgress += dt * flySpeed;
        if (flyProgress >= 1.0f) {
            flyProgress = 1.0f;
            currentIndex += indexDelta;
            isFlyingBySlide_ = false;
            isLateLoadNearbyOrdered_ = true;
        }
        x = EaseOutCirc(startFlyX, width * static_cast<float>(-indexDelta), flyProgress);
    } else {
        x = width * 0.5f * viewDelta;
    }
    SetX(x);
}

void RecommendCarousel::Update() {
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    // While dragged the pages follow the finger.
    UpdateX(dt, dragging_ ? dragX_ / (width * 0.5f) : 0.0f);
}

void RecommendCarousel::Replace() {
    SetX(0.0f);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        Item& item = items[static_cast<size_t>(i)];
        const int offset = i - currentIndex;
        const bool near = offset >= -1 && offset <= 1;
        if (item.frontObject) {
            item.frontObject->SetActive(near);
            if (near) item.frontObject->GetComponent<RectTransform>()->anchoredPosition = {width * offset, 0.0f};
        }
        if (item.lockObject) {
            item.lockObject->SetActive(near && !item.isUnlocked);
            if (near) item.lockObject->GetComponent<RectTransform>()->anchoredPosition = {width * offset, 0.0f};
        }
        if (item.purchaseButton) item.purchaseButton->SetInteractable(item.isUnlocked);
    }
    isLateLoadNearbyOrdered_ = false;
}

void RecommendCarousel::LateUpdate() {
    // Replace has to run before FrontX is read, because it sets x back to 0.
    if (isLateLoadNearbyOrdered_) Replace();
    const float x = FrontX();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        Item& item = items[static_cast<size_t>(i)];
        const int offset = i - currentIndex;
        float alpha = 0.0f;
        // At x = -640 the current page has 1 - 0.25 = 0.75 and the next 0.25; pages further off
        // keep 0.
        if (offset >= -1 && offset <= 1) alpha = std::clamp(1.0f - std::abs(x / width + static_cast<float>(offset)), 0.0f, 1.0f);
        if (item.frontObject) GroupOf(*item.frontObject).alpha = alpha;
        if (item.lockObject) GroupOf(*item.lockObject).alpha = alpha;
    }
}

void RecommendCarousel::OnBeginDrag(PointerEvent&) {
    dragX_ = 0.0f;
    if (isFlyingBySlide_) {
        const auto [changed, position] = TryCorrupt();
        if (changed) dragX_ = position;
        else return;
    } else if (Flying()) {
        // A button flight can't be taken over. Since dragging_ stays false, OnDrag and OnEndDrag
        // ignore the rest of this drag.
        return;
    }
    dragging_ = true;
}

void RecommendCarousel::OnDrag(PointerEvent& event) {
    if (!dragging_) return;
    // Canvas units follow the screen's width over the reference width.
    dragX_ += event.delta.x;
    dragX_ = std::clamp(dragX_, -width, width);
}

void RecommendCarousel::OnEndDrag(PointerEvent&) {
    if (!dragging_) return;
    dragging_ = false;
    // The border is 256 units at the default width. A shorter drag, or one towards a missing
    // neighbour, starts no flight, and the next UpdateX puts x back to 0. Dragging right, with
    // dragX_ positive, leads to the previous page.
    if (std::abs(dragX_) > width * dragHalfwayBorder) TryFlyBySlide(dragX_ > 0.0f ? -1 : +1);
    dragX_ = 0.0f;
}

}  // namespace zv
