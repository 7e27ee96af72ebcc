// Small behaviours of scene objects: a button inside a list that lets swipes scroll the list, an element that
// floats around its place, a group lit like a fluorescent tube, a text whose font follows the language, and a
// line whose end fades with a canvas group.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "ui/effects/effect_random.h"

#include <glm/vec2.hpp>

#include <vector>

namespace zv {
class CanvasGroup;
class Object;
class ScrollView;
}  // namespace zv

namespace zv::ui {

class EventTransparentButton : public ComponentOf<EventTransparentButton, Button>, public DragHandler {
public:
    Ref<ScrollView> targetScrollRect;
    bool passingEvent = false;

    void OnInitializePotentialDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
};

class Floater : public ComponentOf<Floater> {
public:
    bool ready = false;
    float startDelay = 0.3f;
    glm::vec2 std{1.0f, 1.0f};  // NOLINT: the scenes' name for the push's strength
    float elastic = 0.2f;
    glm::vec2 origin{0.0f};
    glm::vec2 velocity{0.0f};
    EffectRandom random;

protected:
    void Update() override;
};

class FluorescentLamp : public ComponentOf<FluorescentLamp> {
public:
    std::vector<Ref<Object>> targets;
    int state = 0;
    float stateTimer = 0.0f;
    float stateTimer2 = 0.0f;
    bool setInitialState = true;
    float delay = 0.2f;
    float chargePhaseDuration = 0.6f;
    float stablePhaseDuration = 0.4f;
    float dischargeRate = 8.0f;
    float chargeRate = 14.0f;
    float alphaMultiplier = 1.0f;
    bool turnedOn = false;
    EffectRandom random;

    void TurnOn() { turnedOn = true; }
    void Transite(int newState) {
        state = newState;
        stateTimer = 0.0f;
    }
    void SetTargetAlphas(float alpha);
    // One frame of `dt` seconds.
    void Step(float dt);

protected:
    void Update() override;
};

// Picks the text's font and size by the interface language when it starts.
class InternationalFontSetter : public ComponentOf<InternationalFontSetter> {
public:
    FontRole latinFont = FontRole::Prose;
    FontRole cjkFont = FontRole::Heading;

protected:
    void Start() override;
};

class LineRendererAlphaController : public ComponentOf<LineRendererAlphaController> {
public:
    Ref<CanvasGroup> alpha;

protected:
    void Update() override;
};

}  // namespace zv::ui
