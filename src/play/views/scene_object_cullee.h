// A placed view's entry in one of the two cullers (by draw time or by camera depth): the culler switches it by
// its window, its owner by whether the note still wants to be seen; the view shows only while both allow.
#pragma once

#include "core/util/segment_tree.h"

#include <cstdint>

namespace zv {

// What an entry belongs to, so that a walk over the culler's active entries reaches the view.
enum class ViewKind : uint8_t { None, Edge, SnakeHead, Sky, Hint, SnakeBody, SnakeLight, Bar };

class SceneObjectCullee {
public:
    SceneObjectCullee() = default;
    SceneObjectCullee(float begin, float end) : begin(begin), end(end) {}

    [[nodiscard]] Segment Dimension() const { return {begin, end}; }
    [[nodiscard]] bool Active() const { return cullActive_; }
    void SetActive(bool on) { cullActive_ = on; }

    [[nodiscard]] bool extraActive() const { return extraActive_; }
    void setExtraActive(bool on) { extraActive_ = on; }

    [[nodiscard]] bool Shown() const { return cullActive_ && extraActive_; }

    float begin = 0.0f;
    float end = 0.0f;
    ViewKind kind = ViewKind::None;
    uint32_t index = 0;  // in its kind's list
    bool byDepth = true;   // which of the two cullers holds it
    bool retired = false;  // its owner dropped it; it leaves its culler at the next rebuild

private:
    bool extraActive_ = true;
    bool cullActive_ = false;
};

}  // namespace zv
