/*
 * Turns pointer input into widget behaviour. The slider and the press button record input in their
 * event handlers and finish the work in LateUpdate, while the tinting button compares its state
 * there and runs the cross-fade. The vertical scroll view hands ScrollView an event without its
 * horizontal part and checks the speed after the base step. The drag watcher, the link opener and
 * the touch logger act inside the event itself.
 */
#include "ui/effects/input/input_widgets.h"

#include "base/log.h"
#include "core/handover/screen_handover.h"
#include "engine/input/input_system.h"
#include "engine/platform/open_address.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace zv::ui {

// --- ZorvaneSlider --------------------------------------------------------------------------------------------------

float ZorvaneSlider::Proposed(float startValue, float dx, float sensitivity) {
    constexpr float kPixelsPerUnit = 619.0f;
    const float a = dx / kPixelsPerUnit;
    const float p = std::pow(3.0f * std::abs(a), 1.3f);
    // The power of 1.3 makes long drags count for more than their length: at sensitivity 1, about
    // 206 pixels give p = 1 and move the value by 1/12 (0.083), while 619 pixels give p = 4.17 and
    // move it by 0.348. The power is taken of the absolute distance, so the sign has to be put
    // back here.
    return std::clamp(startValue + (a >= 0.0f ? sensitivity * p : -sensitivity * p) / 12.0f, 0.0f, 1.0f);
}

void ZorvaneSlider::OnBeginDrag(PointerEvent& event) {
    _dragStartValue = value;
    _dragStartPosition = event.position;
}

void ZorvaneSlider::OnDrag(PointerEvent& event) {
    // Measured from the start of the drag, not from the last event, so moving the finger back to
    // where it began proposes the starting value again.
    const float v = Proposed(_dragStartValue, event.position.x - _dragStartPosition.x, sensitivity);
    // Emitted before value changes, so a listener can still read the old one. With
    // enablePassiveValueChange off the drag only proposes, and value stays until other code sets
    // it.
    onValueIsToChangeByDrag.Emit(v);
    if (enablePassiveValueChange) value = v;
}

void ZorvaneSlider::LateUpdate() {
    if (Image* fill = indicator.TryGet()) fill->fillAmount = value;
    if (RectTransform* rect = handle.TryGet()) {
        rect->anchorMin.x = value;
        rect->anchorMax.x = value;
    }
}

// --- PointerDownButton ----------------------------------------------------------------------------------------------

void PointerDownButton::OnPointerDown(PointerEvent& event) {
    Button::OnPointerDown(event);
    if (event.button == 0) _clicked = true;  // a touch or the primary mouse button
}

void PointerDownButton::LateUpdate() {
    if (!_clicked) return;
    // Cleared before the check, so a press on a disabled button is dropped rather than kept until
    // the button is enabled. Several presses within one frame give one click.
    _clicked = false;
    if (IsActiveAndEnabled() && Interactable()) onClick.Emit();
}

// --- HierarchyButton -----------------------------------------------------------------------------------------------

HierarchyButton::VisualState HierarchyButton::State() const {
    // The order is the priority: a disabled button shows as disabled even while pressed, and a
    // press outranks highlight and selection.
    if (!Interactable()) return VisualState::Disabled;
    if (Pressed()) return VisualState::Pressed;
    if (Highlighted()) return VisualState::Highlighted;
    return IsSelected() ? VisualState::Selected : VisualState::Normal;
}

Color HierarchyButton::ColorFor(VisualState state) const {
    switch (state) {
        case VisualState::Normal: return colors.normal;
        case VisualState::Highlighted: return colors.highlighted;
        case VisualState::Pressed: return colors.pressed;
        case VisualState::Selected: return colors.selected;
        case VisualState::Disabled: return colors.disabled;
    }
    return kWhite;
}

void HierarchyButton::DoStateTransition(VisualState state, bool instant) {
    shown_ = state;
    to_ = ColorFor(state);
    fades_.clear();
    for (Graphic* graphic : GetObject().GetComponentsInChildren<Graphic>(true)) {
        // Each fade starts from the tint the graphic has now, so a change in the middle of a fade
        // goes on from the intermediate colour without a jump.
        fades_.push_back({graphic, graphic->stateTint});
    }
    elapsed_ = 0.0f;
    duration_ = instant ? 0.0f : fadeDuration;
    // LateUpdate divides by duration_, so a zero duration must be settled here and leave fades_
    // empty.
    if (duration_ <= 0.0f) {
        for (Fade& fade : fades_) {
            if (Graphic* graphic = fade.graphic.TryGet()) graphic->stateTint = to_;
        }
        fades_.clear();
    }
}

void HierarchyButton::Start() {
    targetGraphic = nullptr;  // the state colours go to the whole hierarchy instead
    DoStateTransition(State(), true);
}

void HierarchyButton::LateUpdate() {
    if (const VisualState now = State(); now != shown_) DoStateTransition(now, false);
    if (fades_.empty()) return;
    elapsed_ += float(GetWorld().Time().unscaledDeltaTime);
    // With a duration of 0.1 s and 0.05 s elapsed, t is 0.5, and a channel going from 1.0 to 0.6
    // stands at 0.8. The clamp keeps a long frame from overshooting the target.
    const float t = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    for (Fade& fade : fades_) {
        if (Graphic* graphic = fade.graphic.TryGet()) {
            graphic->stateTint = {fade.from.r + (to_.r - fade.from.r) * t, fade.from.g + (to_.g - fade.from.g) * t,
                                  fade.from.b + (to_.b - fade.from.b) * t, fade.from.a + (to_.a - fade.from.a) * t};
        }
    }
    if (t >= 1.0f) fades_.clear();
}

// --- AbsoluteYScrollRect ------------------------------------------------------------------------------------------

namespace {

// Runs `handle` with the pointer's horizontal part taken out, then puts it back.
template <class Handle>
void Vertically(PointerEvent& event, Handle handle) {
    const glm::vec2 position = event.position, press = event.pressPosition, delta = event.delta;
    event.position.x = 0.0f;
    event.pressPosition.x = 0.0f;
    event.delta.x = 0.0f;
    handle();
    // Only the x parts are restored, so whatever the handler changed elsewhere in the event
    // survives.
    event.position.x = position.x;
    event.pressPosition.x = press.x;
    event.delta.x = delta.x;
}

}  // namespace

void AbsoluteYScrollRect::OnBeginDrag(PointerEvent& event) {
    // The lock is read once per gesture. A drag refused here stays refused even if the lock lifts
    // midway, because ScrollView never saw it begin and must not receive its later events.
    refused_ = !handover::SelectController::CanDrag;
    if (refused_) return;
    Vertically(event, [&] { ScrollView::OnBeginDrag(event); });
}

void AbsoluteYScrollRect::OnDrag(PointerEvent& event) {
    if (refused_) return;
    Vertically(event, [&] { ScrollView::OnDrag(event); });
}

void AbsoluteYScrollRect::OnEndDrag(PointerEvent& event) {
    const bool refused = std::exchange(refused_, false);
    if (refused) return;
    Vertically(event, [&] { ScrollView::OnEndDrag(event); });
}

void AbsoluteYScrollRect::LateUpdate() {
    const glm::vec2 vel0 = Velocity();
    ScrollView::LateUpdate();
    const glm::vec2 v = Velocity();
    // This test comes first because a NaN compares false with kRunaway and would slip past the
    // next branch.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        log::Warning("Detected scroll flying off, resetting velocity!");
        SetVelocity({0.0f, 0.0f});
    } else if (std::abs(v.x) > kRunaway || std::abs(v.y) > kRunaway) {
        log::Warning("Detected scroll flying off, rewinding velocity!");
        // The speed from before the base step replaces the runaway one, so scrolling carries on
        // instead of stopping dead.
        SetVelocity(vel0);
    }
}

// --- DragCatcher, TMPLinkOpen, EventSystemDebug -------------------------------------------------------------------

void DragCatcher::OnEndDrag(PointerEvent&) {
    // Lowered before the signal, so listeners already see the drag as over.
    dragging = false;
    DragEnded.Emit();
}

const std::string* TMPLinkOpen::LinkUnder(const glm::vec2& pixel) const {
    auto* label = GetObject().GetComponent<Label>();
    auto* canvas = GetObject().GetComponentInParent<Canvas>();
    glm::vec2 point;
    // The point is filled in by the conversion, so it may be read only once ScreenToCanvas has
    // succeeded.
    if (!label || !canvas || !canvas->ScreenToCanvas(pixel, point)) return nullptr;
    return label->LinkAt(point);
}

void TMPLinkOpen::OnPointerClick(PointerEvent& event) {
    if (const std::string* link = LinkUnder(event.position)) {
        if (!OpenWebAddress(*link)) log::Warning("the link \"{}\" is not a web address; nothing opened", *link);
    }
}

void EventSystemDebug::OnEnabled() {
    EventSystem& events = GetWorld().Service<EventSystem>();
    EventSystem* system = &events;
    touches_ = events.rawTouch.Connect([system](const TouchEvent& touch) {
        if (touch.phase != TouchPhase::Began) return;
        std::string names;
        // Walks from the object that was hit up through its parents, one name per line. A touch
        // that hits nothing logs an empty text.
        for (Object* at = system->Hit({touch.x, touch.y}); at; at = at->Parent()) {
            if (!names.empty()) names += '\n';
            names += at->Name();
        }
        log::Info("{}", names);
    });
}

void EventSystemDebug::OnDisabled() { touches_.Disconnect(); }

}  // namespace zv::ui
