// A board that slides in from the left edge when its button is pressed and out again, along an easing curve, on
// unscaled time (it moves while the game is paused). Subclasses size the travel and add content work.
#pragma once

#include "engine/anim/ease.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {
class Object;
class RectTransform;
}  // namespace zv

namespace zv::ui {

class EasingBoardBase : public Component {
public:
    static constexpr float kShown = 0.001f;  // above this the board is active

    Ease easeFn = Ease::OutCubic;
    float ease = 0.0f;
    int easeTarget = 0;
    float easeSpeed = 5.0f;  // units of `ease` per second
    Ref<Object> boardObject;
    Ref<Object> buttonObject;
    Ref<RectTransform> boardContainer;

    [[nodiscard]] virtual float BoardSize() const { return 700.0f; }
    void ButtonClick() { easeTarget = 1 - easeTarget; }
    void Close() { easeTarget = 0; }
    // One easing step.
    virtual void Refresh();

    [[nodiscard]] const char* TypeName() const override { return "EasingBoardBase"; }

protected:
    void Start() override { StartUp(); }
    void Update() override;
    virtual void StartUp() { Refresh(); }
    virtual void ContentUpdate() {}
    // The screen's width / height.
    [[nodiscard]] float ScreenAspect() const;
};

}  // namespace zv::ui
