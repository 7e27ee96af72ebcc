// The recommend page's carousel of the main-story albums: a drag moves the pages, a drag past a tenth of a page
// or an arrow flies to the next one, and a drag that starts during a fly past half a page commits it at once.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/widgets/pointer.h"

namespace zv {

class Button;
class CanvasGroup;
class Object;
class RectTransform;

class RecommendCarousel final : public Component, public DragHandler {
public:
    struct Item {
        Ref<Object> frontObject;
        Ref<Object> lockObject;
        bool isUnlocked = false;
        Ref<Button> purchaseButton;
        std::string id;
    };

    std::vector<Item> items;
    int currentIndex = 0;
    Ref<RectTransform> frontObjectParent;
    Ref<RectTransform> lockObjectParent;
    float flyProgress = 0.0f;
    int indexDelta = 1;
    float startFlyX = 0.0f;
    float width = 2560.0f;
    float corruptBorder = 0.5f;
    float dragHalfwayBorder = 0.1f;
    float flySpeed = 2.2f;

    void PressLeftButton() { TryFlyByButton(-1); }
    void PressRightButton() { TryFlyByButton(+1); }
    bool TryFlyBySlide(int delta);
    void TryFlyByButton(int delta);
    // (changed, position to continue the drag from)
    std::pair<bool, float> TryCorrupt();
    // One frame: `flying` is the drag view's flag, `viewDelta` its offset in units of width x dragHalfwayBorder.
    void UpdateX(float dt, float viewDelta);
    void Replace();
    [[nodiscard]] bool Flying() const { return isFlyingBySlide_ || isFlyingByButton_; }
    [[nodiscard]] float FrontX() const;

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    [[nodiscard]] const char* TypeName() const override { return "RecommendCarousel"; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SetX(float x);
    bool isLateLoadNearbyOrdered_ = false;
    bool isFlyingBySlide_ = false;
    bool isFlyingByButton_ = false;
    float dragX_ = 0.0f;  // how far the drag moved the pages from their resting place
    bool dragging_ = false;
};

}  // namespace zv
