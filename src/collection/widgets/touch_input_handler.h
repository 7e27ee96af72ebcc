// Pan and pinch for the full-screen character picture: one finger moves it, two scale it about the movement of
// their midpoint. The pinch always measures from the scale and finger distance at its start.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/input_system.h"
#include "engine/input/touch_event.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class Object;
class RectTransform;

class TouchInputHandler : public Component {
public:
    // One finger as this frame sees it.
    enum class Phase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
    struct Touch {
        Phase phase = Phase::Began;
        glm::vec2 position{0.0f};
    };

    Ref<Object> currentTachie;
    Ref<RectTransform> rectTransform;
    glm::vec2 lastTouchPosition{0.0f};
    float initialTouchDistance = 0.0f;
    glm::vec3 initialTouchMidpoint{0.0f};
    glm::vec3 TargetScaleV3{1.0f};
    float moveSpeed = 2.0f;
    // Scale gained per 80 units of finger spread; at 0.01 a pinch across the screen hardly moves, so the preview
    // sets one a hand can feel.
    float zoomSpeed = 0.01f;
    bool isDragging = false;

    // One frame of touches, in the order the fingers went down.
    void Step(const std::vector<Touch>& touches);

    [[nodiscard]] const char* TypeName() const override { return "TouchInputHandler"; }

protected:
    void OnEnabled() override;
    void Update() override;

private:
    InputChannel channel_;
    std::vector<TouchEvent> events_;
    struct Finger {
        glm::vec2 position{0.0f};
        Phase phase = Phase::Began;
    };
    std::map<int32_t, Finger> fingers_;  // ids grow with each new finger, so map order is the order of touching
};

}  // namespace zv
