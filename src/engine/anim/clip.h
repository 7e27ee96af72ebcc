// Animation clips: curves bound to properties of an object or its descendants, and events at clip times.
// A clip is shared data; the animators and timelines that play it resolve its paths against their own objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animated_property.h"
#include "engine/anim/curve.h"

namespace zv {

struct ClipCurve {
    std::string path;  // a child path from the playing object, "" for the object itself
    AnimatedProperty property;
    Curve curve;
};

// An event at a clip time. Animators hand it to the handlers bound to its name; `call`, when set, runs when no
// handler is bound.
struct ClipEvent {
    float time = 0.0f;
    std::string name;
    std::string text;
    float number = 0.0f;
    int integer = 0;
    std::function<void()> call;
};

class Clip {
public:
    Clip() = default;
    Clip(std::string name, float length, bool loop = false) : name(std::move(name)), length(length), loop(loop) {}

    Clip& Add(std::string path, const AnimatedProperty& property, Curve curve);
    // Events stay sorted by time; events at one time keep the order they were added in.
    Clip& AddEvent(ClipEvent event);
    Clip& AddEvent(float time, std::string eventName);

    [[nodiscard]] const std::vector<ClipCurve>& Curves() const { return curves_; }
    [[nodiscard]] const std::vector<ClipEvent>& Events() const { return events_; }

    // The clip-local time at which a play position (seconds since the clip began) samples the curves.
    [[nodiscard]] float LocalTime(double played) const;

    std::string name;
    float length = 0.0f;  // seconds; at least the last key in practice
    bool loop = false;

private:
    std::vector<ClipCurve> curves_;
    std::vector<ClipEvent> events_;
};

}  // namespace zv
