// Input widgets on the toolkit's pointer events: a slider moved by relative drags with an accelerating response,
// a button that acts on the press, a button whose state colours tint everything beneath it, a vertical-only
// scroll view that honours the song list's drag lock and guards against runaway speed, a drag watcher, a rich
// text that opens its links, and a developer aid that logs what lies under a finger.
#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/widgets/button.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/scroll_view.h"

#include <glm/vec2.hpp>

#include <vector>

namespace zv {
class Image;
class RectTransform;
}  // namespace zv

namespace zv::ui {

class ZorvaneSlider : public ComponentOf<ZorvaneSlider>, public DragHandler {
public:
    float value = 0.2f;
    float sensitivity = 1.0f;
    Signal<void(float)> onValueIsToChangeByDrag;
    float _dragStartValue = 0.0f;
    glm::vec2 _dragStartPosition{0.0f};
    Ref<Image> indicator;
    Ref<RectTransform> handle;
    bool enablePassiveValueChange = true;

    // The value a drag of `dx` pixels proposes from `startValue`.
    [[nodiscard]] static float Proposed(float startValue, float dx, float sensitivity);

    void OnInitializePotentialDrag(PointerEvent& event) override { event.used = true; }
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override {}

protected:
    void LateUpdate() override;
};

// Acts in the frame in which the finger (or the primary mouse button) goes down; releasing never acts.
class PointerDownButton : public ComponentOf<PointerDownButton, Button> {
public:
    bool _clicked = false;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent&) override {}

protected:
    void LateUpdate() override;
};

// Its state colour tints every graphic on it and beneath it, inactive ones too, cross-faded over fadeDuration
// seconds of real time.
class HierarchyButton : public ComponentOf<HierarchyButton, Button> {
public:
    enum class VisualState : uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

    float fadeDuration = 0.1f;

    [[nodiscard]] VisualState State() const;
    [[nodiscard]] Color ColorFor(VisualState state) const;
    // Applies a state change now (the frame step calls it when the state changed).
    void DoStateTransition(VisualState state, bool instant);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Fade {
        Ref<Graphic> graphic;
        Color from;
    };
    VisualState shown_ = VisualState::Normal;
    std::vector<Fade> fades_;
    Color to_ = kWhite;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
};

class AbsoluteYScrollRect : public ComponentOf<AbsoluteYScrollRect, ScrollView> {
public:
    static constexpr float kRunaway = 32768.0f;

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

protected:
    void LateUpdate() override;

private:
    bool refused_ = false;  // this gesture began under the drag lock
};

class DragCatcher : public ComponentOf<DragCatcher>, public DragHandler {
public:
    bool dragging = false;
    Signal<void()> DragEnded;

    void OnBeginDrag(PointerEvent&) override { dragging = true; }
    void OnDrag(PointerEvent&) override {}
    void OnEndDrag(PointerEvent&) override;
};

// Opens the link under a tap in the label on the same object through the browser (web addresses only).
class TMPLinkOpen : public ComponentOf<TMPLinkOpen>, public PointerClickHandler {
public:
    void OnPointerClick(PointerEvent& event) override;
    // The link under a screen pixel, if any.
    [[nodiscard]] const std::string* LinkUnder(const glm::vec2& pixel) const;
};

// Logs, for every finger that goes down, what lies under it from the top down.
class EventSystemDebug : public ComponentOf<EventSystemDebug> {
protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Connection touches_;
};

}  // namespace zv::ui
