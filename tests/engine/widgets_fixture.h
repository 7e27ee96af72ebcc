// A headless world on a manual clock with one overlay canvas whose units are screen pixels (2560 x 1440),
// and a finger to drag across it, for the widget tests.
#pragma once

#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zv::testing_support {

inline constexpr double kFrame = 1.0 / 60.0;

class WidgetWorld {
public:
    explicit WidgetWorld(bool graphics = false, int width = 2560, int height = 1440) {
        HostOptions options;
        options.graphics = graphics;
        options.offscreen = true;
        options.manualClock = true;
        options.width = width;
        options.height = height;
        std::string error;
        host = Host::Create(options, error);
        if (!host) throw std::runtime_error(error);
        canvas = &host->GetWorld().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    World& GetWorld() { return host->GetWorld(); }
    void Frame(double dt = kFrame) { host->Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Touches stamped now; they reach the widgets in the next frame.
    void Down(int id, float x, float y) { Push(TouchPhase::Began, id, x, y); }
    void Move(int id, float x, float y) { Push(TouchPhase::Moved, id, x, y); }
    void Up(int id, float x, float y) { Push(TouchPhase::Ended, id, x, y); }
    // A finger that goes down, moves by `step` each frame for `frames` frames, and lifts (optionally after
    // holding still for a frame, which leaves no speed behind).
    void Drag(int id, glm::vec2 from, glm::vec2 step, int frames) {
        Down(id, from.x, from.y);
        Frame();
        glm::vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += step;
            Move(id, at.x, at.y);
            Frame();
        }
        Up(id, at.x, at.y);
        Frame();
    }

    static Object& Box(Object& parent, const char* name, glm::vec2 position, glm::vec2 size) {
        Object& box = parent.AddChild(name);
        auto& rect = box.AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return box;
    }

    std::unique_ptr<Host> host;
    Object* canvas = nullptr;

private:
    void Push(TouchPhase phase, int id, float x, float y) {
        host->Input().Inject({phase, id, x, y, host->Manual()->Seconds()});
    }
};

}  // namespace zv::testing_support
