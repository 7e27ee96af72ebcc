// A vertical scroll view that glides to the nearest entry when a drag ends, so that one entry always stands at a
// step of the list. The characters page reads its position to know which character is shown.
#pragma once

#include <optional>

#include "engine/routine/routine.h"
#include "engine/widgets/scroll_view.h"

namespace zv {

class MagnetScrollRect : public ScrollView {
public:
    float width = 680.0f;
    float dragHalfwayBorder = 0.3f;
    bool isAutoCorrecting = false;

    static constexpr double kGlideSeconds = 0.5;

    [[nodiscard]] float DragHalfWidth() const { return width * dragHalfwayBorder; }
    // Steps between the first and the last entry: each entry is four objects of the content's hierarchy.
    [[nodiscard]] int StepCount() const;
    // Where a release at vertical position `y` glides to, with `steps` steps; none when there is nowhere to go.
    [[nodiscard]] static std::optional<float> SnapTarget(float y, int steps);
    void CancelOk() { isOk_ = false; }

    void OnBeginDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override { ScrollView::OnDrag(event); }
    void OnScroll(glm::vec2 delta) override { ScrollView::OnScroll(delta); }

    [[nodiscard]] const char* TypeName() const override { return "MagnetScrollRect"; }

private:
    Routine Glide(float tx, float ty);
    bool isOk_ = false;
};

}  // namespace zv
