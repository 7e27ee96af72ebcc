// Pointer events and the handler interfaces that widgets implement to receive them.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace zv {

class Object;

struct PointerEvent {
    int32_t pointerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, bottom-left origin
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};          // since the last event of this pointer
    double time = 0.0;              // input clock stamp
    uint8_t button = 0;             // 0 a touch or the primary mouse button, 1 the secondary, 2 the middle one
    Object* pressTarget = nullptr;  // the object that took the press
    bool dragging = false;
    bool used = false;  // a handler may mark it used to stop others reacting
};

// Presses of the secondary and middle mouse buttons reach the press and lift handlers with their button named;
// they never click or drag. Widgets act on the primary button only.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& event) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};
class PointerEnterExitHandler {
public:
    virtual ~PointerEnterExitHandler() = default;
    virtual void OnPointerEnter(PointerEvent& event) = 0;
    virtual void OnPointerExit(PointerEvent& event) = 0;
};
// The event system's one selected object (the widget pressed last, or the one code chose) hears when it gains and
// loses the selection. An object whose handler cannot be selected now ends the selection instead.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    [[nodiscard]] virtual bool CanSelect() const { return true; }
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};
// Dragging: begin once the pointer has moved past the threshold, then drag, then end (after any click).
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent& event) = 0;
    virtual void OnDrag(PointerEvent& event) = 0;
    virtual void OnEndDrag(PointerEvent& event) = 0;
};

}  // namespace zv
