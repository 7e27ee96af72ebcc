// What makes a kit button answer within the frame it is touched: its panel lights up and its cue sounds on the
// press itself (the engine's selectable already tints and shrinks it), and the light eases back on release.
#pragma once

#include "engine/scene/ref.h"
#include "engine/widgets/pointer.h"
#include "engine/scene/component.h"

#include <string>

namespace zv::kit {

class PanelShape;

class ButtonFeel : public ComponentOf<ButtonFeel>, public PointerDownHandler, public PointerUpHandler {
public:
    Ref<PanelShape> panel;
    std::string cue = "ui_press";

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

protected:
    void Update() override;

private:
    bool held_ = false;
};

}  // namespace zv::kit
