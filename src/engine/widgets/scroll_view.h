// Scroll view: a content rectangle larger than its viewport, dragged by a finger, gliding on with inertia and
// springing back at its ends. Game code derives from it to snap, page or filter drags: the drag steps and the
// per-frame step are virtual, and each override calls the base for the usual behaviour.
#pragma once

#include <glm/vec2.hpp>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/rect_transform.h"

namespace zv {

class Scrollbar;

enum class MovementType : uint8_t {
    Unrestricted,  // the content may leave the viewport
    Elastic,       // it may be pulled past an end, and springs back
    Clamped        // it stops at the ends
};

class ScrollView : public Component, public DragHandler {
public:
    // The content must be a child of the viewport (none: this object's own rectangle is the viewport).
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to bring the content back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after a second of gliding
    float scrollSensitivity = 40.0f;  // canvas units per wheel step
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Signal<void(glm::vec2)> onValueChanged;  // the normalised position, whenever the content moved

    // Canvas units a second.
    [[nodiscard]] glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {0.0f, 0.0f}; }
    [[nodiscard]] bool Dragging() const { return dragging_; }

    // 0 at the left and the bottom, 1 at the right and the top. With content no larger than the viewport: 0.
    [[nodiscard]] glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    [[nodiscard]] float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    [[nodiscard]] float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    // The content's box and the viewport's box in the viewport's space, as they stand now.
    [[nodiscard]] Rect ContentBounds() const;
    [[nodiscard]] Rect ViewBounds() const;
    // The centre of the content's box; setting it moves the content.
    [[nodiscard]] glm::vec2 ContentCentre() const { return ContentBounds().Center(); }
    void SetContentCentre(glm::vec2 centre);
    // Moves the content by `delta` canvas units at once.
    void MoveContent(glm::vec2 delta);

    void OnInitializePotentialDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    // A wheel or trackpad step (y up is towards the top of the content).
    virtual void OnScroll(glm::vec2 delta);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // The per-frame step: the spring, the glide, the scroll bars and the change signal.
    void LateUpdate() override;

    [[nodiscard]] RectTransform* ViewRect() const;
    // How far the content must move to rest inside the viewport if it were shifted by `delta`.
    [[nodiscard]] glm::vec2 OffsetToRest(glm::vec2 delta) const;

private:
    void SetContentPosition(glm::vec2 position);
    void UpdateScrollbars();
    void HorizontalBarChanged(float value);
    void VerticalBarChanged(float value);

    glm::vec2 velocity_{0.0f};
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    glm::vec2 lastNotified_{-1.0f};
    bool dragging_ = false;
    bool syncingBars_ = false;
    Connection horizontalBar_;
    Connection verticalBar_;
};

}  // namespace zv
