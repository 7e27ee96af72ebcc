/*
 * Keeps a list of timed dots, fed in bursts or by direct calls, and separately bakes scale into a
 * widget tree. Step ages the list before it may add to it, so a dot from a burst is first seen at
 * progress 0. Bursts alternate between a reload wait and a run of spaced shots.
 */
#include "play/views/dot_graph.h"

#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace zv {

// Half way through its life the zoom is already 1 / 2.55, about 0.39, so most of the shrinking
// happens early.
float Dot::Zoom() const { return 1.0f / (0.1f + 4.9f * std::clamp(progress / duration, 0.0f, 1.0f)); }

void DotGraphManager::Shoot(float uvx, float uvy) { dots_.push_back({uvx, uvy, 0.0f, 1.0f}); }

void DotGraphManager::Flush() {
    dots_.clear();
    paused_ = true;
}

void DotGraphManager::Step(float dt) {
    for (Dot& dot : dots_) dot.progress += dt;
    std::erase_if(dots_, [](const Dot& dot) { return dot.progress >= dot.duration; });
    if (paused_ || isManuallyControlled) return;
    if (needReload_) {
        reload_ -= dt;
        if (reload_ <= 0.0f) {
            needReload_ = false;
            remains_ = shootComboCount;
            reload_ = shootReloadDuration;
            untilNext_ = shootDuration;
        }
        return;
    }
    untilNext_ -= dt;
    if (untilNext_ > 0.0f) return;
    // With the defaults this waits 0.5 * 0.75 = 0.375 seconds.
    untilNext_ = shootDuration * std::clamp(randomFactor(), 0.5f, 1.0f);
    Shoot(0.5f, 0.5f);
    if (--remains_ <= 0) needReload_ = true;
}

void Rescale(RectTransform& rect) {
    Transform& transform = rect.GetTransform();
    const glm::vec3 s = transform.LocalScale();
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    rect.sizeDelta = {s.x * rect.sizeDelta.x, s.y * rect.sizeDelta.y};
    if (auto* label = rect.GetObject().GetComponent<Label>()) label->size = std::trunc(label->size * s.y);
    Object& object = rect.GetObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Object* child = object.Child(i);
        if (child == nullptr) continue;
        if (auto* childRect = child->GetComponent<RectTransform>()) {
            childRect->anchoredPosition *= glm::vec2(s.x, s.y);
            // The child takes on the folded scale before the recursion, so nested scales multiply:
            // 2 over 1.5 sizes the child by 3.
            child->GetTransform().SetLocalScale(child->GetTransform().LocalScale() * s);
            Rescale(*childRect);
        }
    }
}

}  // namespace zv
