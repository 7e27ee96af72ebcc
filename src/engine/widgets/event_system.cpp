/*
 * Routes touch and mouse input to handler components in the widget tree. Pump drains the input
 * channel and passes each event to Dispatch, which asks Hit for the topmost graphic and climbs
 * from it to the nearest object with a suitable handler. A press fills a record in pointers_ under
 * its touch id; moves and the lift look that record up, and the lift erases it. The hovering mouse
 * keeps a separate record, mouse_, so hovering alone does not make AnyPressed true.
 */
#include "engine/widgets/event_system.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"

namespace zv {
namespace {

// Climbs towards the root and returns the nearest active, enabled component that implements
// Handler, so a touch on a button's icon can reach the button. `owner` is written only on success:
// callers set it to null first and read null as "no handler". A null object gives nullptr.
template <class Handler>
Handler* HandlerInParents(Object* object, Object** owner = nullptr) {
    for (Object* at = object; at; at = at->Parent()) {
        if (!at->ActiveInHierarchy()) continue;
        for (const auto& component : at->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* handler = dynamic_cast<Handler*>(component.get())) {
                if (owner) *owner = at;
                return handler;
            }
        }
    }
    return nullptr;
}

// Calls each enabled Handler on this one object, without climbing. The loop goes by index and
// reads the size again each turn, because a handler may add components and that could invalidate
// iterators. State is tested just before each call, so a component that an earlier handler
// disabled is skipped.
template <class Handler, class Call>
void Send(Object* object, Call call) {
    if (!object || !object->ActiveInHierarchy()) return;
    for (size_t i = 0; i < object->Components().size(); ++i) {
        Component* component = object->Components()[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component)) call(*handler);
    }
}

// The first enabled handler of the kind on the object itself.
template <class Handler>
Handler* HandlerOn(Object* object) {
    if (!object->ActiveInHierarchy()) return nullptr;
    for (const auto& component : object->Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component.get())) return handler;
    }
    return nullptr;
}

// The nearest groups decide first. A group with interactable off blocks input even if it also
// ignores its parents, because that test comes before the one that stops the climb.
bool Interactable(Object* object) {
    for (Object* at = object; at; at = at->Parent()) {
        auto* group = at->GetComponent<CanvasGroup>();
        if (group && group->Enabled() && !group->interactable) return false;
        if (group && group->ignoreParentGroups) return true;
    }
    return true;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(&world), channel_(world.Service<InputSystem>().OpenChannel(true)) {
    phase_ = world.AddSystem(FramePhase::Input, 0, [this] { Pump(); });
}

// Registration order matters, since Hit uses it to break ties in sortOrder. The pointers are not
// owned, so a canvas must be removed before it is destroyed.
void EventSystem::AddCanvas(Canvas& canvas) {
    canvases_.push_back(&canvas);
}
void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void EventSystem::Pump() {
    buffer_.clear();
    channel_.Drain(buffer_);
    for (const TouchEvent& event : buffer_) Dispatch(event);
}

Object* EventSystem::Hit(const glm::vec2& pixel) const {
    // Kept in a member and sorted without a temporary buffer, so that a touch allocates nothing.
    order_.assign(canvases_.begin(), canvases_.end());
    // Front to back, so the first canvas that returns a graphic wins: an overlay with sortOrder 0
    // is asked before a ScreenCamera canvas with sortOrder 5.
    std::sort(order_.begin(), order_.end(), [this](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->mode == CanvasMode::ScreenOverlay, bOverlay = b->mode == CanvasMode::ScreenOverlay;
        if (aOverlay != bOverlay) return aOverlay;  // overlays sit above camera canvases
        if (a->sortOrder != b->sortOrder) return a->sortOrder > b->sortOrder;
        // Of two canvases in the same order the later one draws on top, so it is hit first.
        return std::find(canvases_.begin(), canvases_.end(), a) > std::find(canvases_.begin(), canvases_.end(), b);
    });
    for (Canvas* canvas : order_) {
        if (!canvas->IsActiveAndEnabled()) continue;
        if (Graphic* graphic = canvas->Raycast(pixel)) return &graphic->GetObject();
    }
    return nullptr;
}

Object* EventSystem::Selected() const {
    Object* object = selected_.TryGet();
    return object && object->ActiveInHierarchy() ? object : nullptr;
}

void EventSystem::ClearSelection(const Object& object) {
    if (selected_.TryGet() == &object) selected_ = nullptr;
}

void EventSystem::SetSelected(Object* object) {
    // A handler that selects something else while it hears of a change is not obeyed: one change at a time.
    if (selecting_) return;
    SelectHandler* handler = object ? HandlerOn<SelectHandler>(object) : nullptr;
    if (!handler || !handler->CanSelect()) object = nullptr;
    Object* old = selected_.TryGet();
    if (object == old) return;
    selecting_ = true;
    // Stored before either message goes out, so a handler that calls Selected() already sees the
    // new object.
    selected_ = object;
    Send<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
    Send<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::Hover(Pointer& pointer, Object* hit) {
    Object* enter = nullptr;
    if (hit && Interactable(hit)) HandlerInParents<PointerEnterExitHandler>(hit, &enter);
    Object* now = pointer.hover.TryGet();
    // Compares handler owners, not hit graphics: moving from a button's label to its icon sends
    // nothing when both climb to the same button.
    if (enter == now) return;
    pointer.hover = enter;
    Send<PointerEnterExitHandler>(now, [&](PointerEnterExitHandler& h) { h.OnPointerExit(pointer.event); });
    Send<PointerEnterExitHandler>(enter, [&](PointerEnterExitHandler& h) { h.OnPointerEnter(pointer.event); });
}

void EventSystem::Dispatch(const TouchEvent& touch) {
    rawTouch.Emit(touch);
    const glm::vec2 position(touch.x, touch.y);
    if (touch.hover) {
        mouse_.event.pointerId = touch.id;
        mouse_.event.delta = position - mouse_.event.position;
        mouse_.event.position = position;
        mouse_.event.time = touch.time;
        // While blocked, the hit counts as nothing, so a widget that was under the mouse still
        // gets its exit, even with hoverEvents off.
        if (hoverEvents || blockCount > 0) Hover(mouse_, blockCount > 0 ? nullptr : Hit(position));
        return;
    }
    if (touch.phase == TouchPhase::Began) {
        // No record is made for a blocked press, so its later moves and lift find no pointer and
        // are dropped.
        if (blockCount > 0) return;
        Pointer& pointer = pointers_[touch.id];
        pointer = {};
        pointer.event.pointerId = touch.id;
        pointer.event.position = position;
        pointer.event.pressPosition = position;
        pointer.event.time = touch.time;
        pointer.event.button = touch.button;
        Object* hit = Hit(position);
        if (hit && !Interactable(hit)) hit = nullptr;
        Object* pressOwner = nullptr;
        // The nearest press handler takes the press; only when there is none does the nearest
        // click handler own it, so that the lift can still find a click target.
        if (HandlerInParents<PointerDownHandler>(hit, &pressOwner) == nullptr) {
            HandlerInParents<PointerClickHandler>(hit, &pressOwner);
        }
        pointer.press = pressOwner;
        pointer.event.pressTarget = pressOwner;
        // A press with the primary button selects what it pressed, when that can be selected, and otherwise ends
        // the selection; the widget hears of it before its press.
        if (touch.button == 0) SetSelected(pressOwner);
        Object* dragOwner = nullptr;
        // Looked up apart from the press, so the two can differ: a button inside a scrolling list
        // owns the press while the list owns the drag.
        if (touch.button == 0) HandlerInParents<DragHandler>(hit, &dragOwner);
        pointer.drag = dragOwner;
        Hover(pointer, hit);
        Send<PointerDownHandler>(pressOwner, [&](PointerDownHandler& h) { h.OnPointerDown(pointer.event); });
        if (Object* drag = pointer.drag.TryGet()) {
            Send<DragHandler>(drag, [&](DragHandler& h) { h.OnInitializePotentialDrag(pointer.event); });
        }
        return;
    }
    auto it = pointers_.find(touch.id);
    if (it == pointers_.end()) return;
    Pointer& pointer = it->second;
    // Must come before the position is overwritten, or the delta would be zero.
    pointer.event.delta = position - pointer.event.position;
    pointer.event.position = position;
    pointer.event.time = touch.time;
    if (touch.phase == TouchPhase::Moved) {
        if (hoverEvents) Hover(pointer, Hit(position));
        // Distance is measured from where the press began, not from the last move. With a
        // threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10 away,
        // but not at (106, 107), about 9.2 away. The move that starts the drag also sends the
        // first OnDrag below.
        if (!pointer.event.dragging && pointer.drag &&
            glm::length(position - pointer.event.pressPosition) >= dragThreshold) {
            pointer.event.dragging = true;
            Send<DragHandler>(pointer.drag.TryGet(), [&](DragHandler& h) { h.OnBeginDrag(pointer.event); });
            // A press on something else than what drags is let go without a click.
            if (pointer.press && pointer.press != pointer.drag) {
                Send<PointerUpHandler>(pointer.press.TryGet(),
                                       [&](PointerUpHandler& h) { h.OnPointerUp(pointer.event); });
                pointer.press = nullptr;
            }
        }
        if (pointer.event.dragging) {
            Send<DragHandler>(pointer.drag.TryGet(), [&](DragHandler& h) { h.OnDrag(pointer.event); });
        }
        return;
    }
    // Ended or cancelled.
    Pointer ended = pointer;
    // Erased before the handlers run, so they no longer see this pointer in AnyPressed. The copy
    // is needed because erasing ends the life of the record.
    pointers_.erase(it);
    Object* press = ended.press.TryGet();
    Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(ended.event); });
    if (touch.phase == TouchPhase::Ended && press && ended.event.button == 0) {
        Object* clickOwner = nullptr;
        Object* hit = Hit(position);
        HandlerInParents<PointerClickHandler>(hit, &clickOwner);
        // A click needs the lift to land on the object that was pressed. If that object was itself
        // dragged, the lift must also be back within the threshold: dragged 30 pixels away and
        // returned to 4 from the press it clicks, lifted at 30 it does not.
        if (clickOwner == press &&
            !(ended.event.dragging && ended.drag == ended.press && press == ended.drag.TryGet() &&
              glm::length(position - ended.event.pressPosition) >= dragThreshold)) {
            Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(ended.event); });
        }
    }
    if (ended.event.dragging) {
        Send<DragHandler>(ended.drag.TryGet(), [&](DragHandler& h) { h.OnEndDrag(ended.event); });
    }
    // A lifted finger hovers nothing.
    Send<PointerEnterExitHandler>(ended.hover.TryGet(),
                                  [&](PointerEnterExitHandler& h) { h.OnPointerExit(ended.event); });
}

}  // namespace zv
