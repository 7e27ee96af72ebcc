// The result's paged detail area: the player swipes between four pages (two on an opponent's side of a battle),
// the area snaps to the nearest page when let go, and each page's content, mark and pointer fade with the distance
// to their page.
#pragma once

#include "engine/scene/ref.h"
#include "engine/widgets/scroll_view.h"

#include <array>

namespace zv {
class CanvasGroup;
class Graphic;
}  // namespace zv

namespace zv::front {

class ResultSlidable final : public ScrollView {
public:
    ResultSlidable() { vertical = false; }

    std::array<Ref<CanvasGroup>, 4> groups;     // the pages' contents
    std::array<Ref<Graphic>, 4> pageIndicators;  // the first has none
    std::array<Ref<Graphic>, 4> pointers;
    bool isOpponent = false;

    void OnBeginDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    [[nodiscard]] bool Held() const { return dragging_; }
    [[nodiscard]] float Speed() const { return speed_; }

    [[nodiscard]] const char* TypeName() const override { return "ResultSlidable"; }

protected:
    void OnEnabled() override;
    void LateUpdate() override;

private:
    bool dragging_ = false;
    float speed_ = 0.0f;
};

// One step of a critically damped spring towards `target`, as an engine's smooth-damp does.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace zv::front
