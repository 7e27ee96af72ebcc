// Adapts the judge frame and its decorations to the standard or the wide layout: the frame's x scale, the widths
// of the rectangles and lines sized to it. The scene's own layout is the wide one.
#pragma once

#include "engine/scene/component.h"

#include <vector>

namespace zv {

class LineRenderer;
class RectTransform;
class Transform;

class GameAspectRatioChanger : public ComponentOf<GameAspectRatioChanger> {
public:
    enum class Mode { Standard = 0, Wide = 1 };

    std::vector<RectTransform*> rectTransforms;           // sized to the frame width (nullptr entries skipped)
    std::vector<RectTransform*> canvasX10RectTransforms;  // of the ten-times canvas
    std::vector<Transform*> mainFrameX10Transforms;       // under the frame at ten-times scale
    std::vector<LineRenderer*> UDLines;                   // the up and down frame lines
    Transform* mainFrame = nullptr;
    Mode mode = Mode::Wide;

    // Applies `mode` when it differs from the one applied last.
    void InternalUpdate();
    void ChangeMode() { mode = mode == Mode::Wide ? Mode::Standard : Mode::Wide; }

    [[nodiscard]] Mode Applied() const { return oldMode_; }

private:
    Mode oldMode_ = Mode::Wide;
};

struct AspectLayout {
    float frameWidth;    // of the frame's rectangles and lines
    float canvasWidth;   // of the ten-times canvas
    float frameScaleX;
    float x10ScaleX;
};
[[nodiscard]] AspectLayout AspectLayoutOf(GameAspectRatioChanger::Mode mode);

}  // namespace zv
