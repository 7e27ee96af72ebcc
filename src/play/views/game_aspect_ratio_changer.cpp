/*
 * Pushes one mode's set of widths and scales into the listed rectangles, lines and transforms when
 * the mode changes, with oldMode_ remembering which set was applied last.
 */
#include "play/views/game_aspect_ratio_changer.h"

#include "engine/render/mesh.h"
#include "engine/scene/transform.h"
#include "engine/widgets/rect_transform.h"

namespace zv {

AspectLayout AspectLayoutOf(GameAspectRatioChanger::Mode mode) {
    if (mode == GameAspectRatioChanger::Mode::Standard) return {12.0f, 2300.0f, 1.0f, 10.0f};
    // 14.4 is 12 times 1.2 and 12 is 10 times 1.2, but the canvas width does not follow that
    // ratio.
    return {14.4f, 2560.0f, 1.2f, 12.0f};
}

void GameAspectRatioChanger::InternalUpdate() {
    // oldMode_ starts as Wide, so a scene left in Wide is not touched, and targets added after a
    // switch stay as they are until the next one.
    if (mode == oldMode_) return;
    const AspectLayout layout = AspectLayoutOf(mode);
    for (RectTransform* rect : rectTransforms)
        if (rect != nullptr) rect->sizeDelta.x = layout.frameWidth;
    for (RectTransform* rect : canvasX10RectTransforms)
        if (rect != nullptr) rect->sizeDelta.x = layout.canvasWidth;
    for (LineRenderer* line : UDLines) {
        if (line == nullptr) continue;
        line->startWidth = layout.frameWidth;
        line->endWidth = layout.frameWidth;
    }
    if (mainFrame != nullptr) {
        glm::vec3 scale = mainFrame->LocalScale();
        scale.x = layout.frameScaleX;
        mainFrame->SetLocalScale(scale);
    }
    for (Transform* transform : mainFrameX10Transforms) {
        if (transform == nullptr) continue;
        glm::vec3 scale = transform->LocalScale();
        scale.x = layout.x10ScaleX;
        transform->SetLocalScale(scale);
    }
    oldMode_ = mode;
}

}  // namespace zv
