// The event system: at the start of each frame it takes the touches that arrived and turns them into presses,
// clicks and drags on the topmost widget under each finger.
#pragma once

#include <map>
#include <vector>

#include "base/signal.h"
#include "engine/input/input_system.h"
#include "engine/scene/ref.h"
#include "engine/widgets/pointer.h"

namespace zv {

class Canvas;
class Object;
class World;

class EventSystem {
public:
    explicit EventSystem(World& world);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Pixels a finger must travel before a press becomes a drag.
    float dragThreshold = 10.0f;
    // Pointer enter and exit as a finger or the hovering mouse moves (one raycast a move); presses and lifts
    // always send them.
    bool hoverEvents = true;
    // While above zero, widgets get no pointer events (a busy overlay or a scene transition holds it).
    int blockCount = 0;

    // The object that the pixel would hit, for tests and tools.
    [[nodiscard]] Object* Hit(const glm::vec2& pixel) const;
    // Handles one event at once (the frame's input phase calls this for every touch).
    void Dispatch(const TouchEvent& event);
    [[nodiscard]] bool AnyPressed() const { return !pointers_.empty(); }

    // The selected object: the selectable widget that the primary button or a finger pressed last, or the one code
    // chose; a press on anything else ends the selection. An inactive object is not selected.
    [[nodiscard]] Object* Selected() const;
    // Selects `object`, or nothing; an object that has no select handler, or whose handler cannot be selected now,
    // ends the selection. The old selection hears of it first, then the new one.
    void SetSelected(Object* object);
    // Forgets the selection when it is `object`, without telling it (a widget that is being disabled).
    void ClearSelection(const Object& object);

    Signal<void(const TouchEvent&)> rawTouch;  // every touch, before the widgets see it

private:
    struct Pointer {
        PointerEvent event;
        Ref<Object> press;
        Ref<Object> drag;
        Ref<Object> hover;
    };
    void Pump();
    void Hover(Pointer& pointer, Object* hit);

    World* world_;
    InputChannel channel_;
    std::vector<Canvas*> canvases_;
    mutable std::vector<Canvas*> order_;
    std::map<int32_t, Pointer> pointers_;
    Pointer mouse_;  // the mouse between clicks
    Ref<Object> selected_;
    bool selecting_ = false;
    std::vector<TouchEvent> buffer_;
    Connection phase_;
};

}  // namespace zv
