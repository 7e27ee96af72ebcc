/*
 * Collects curves and time-sorted events for a clip, and maps the time played to a time within the
 * clip.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace zv {

Clip& Clip::Add(std::string path, const AnimatedProperty& property, Curve curve) {
    curves_.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

Clip& Clip::AddEvent(ClipEvent event) {
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float time, const ClipEvent& e) { return time < e.time; });
    events_.insert(at, std::move(event));
    return *this;
}

Clip& Clip::AddEvent(float time, std::string eventName) {
    ClipEvent event;
    event.time = time;
    event.name = std::move(eventName);
    return AddEvent(std::move(event));
}

// For length 2, 5 seconds played gives 1 when looping and 2 when not; exactly 2 gives 0 when
// looping. The first test also keeps fmod from dividing by zero.
float Clip::LocalTime(double played) const {
    if (!(length > 0.0f)) return 0.0f;
    if (played <= 0.0) return 0.0f;
    if (!loop) return float(std::min(played, double(length)));
    return float(std::fmod(played, double(length)));
}

}  // namespace zv
