/*
 * Runs small per-object effects that write straight into components beside them, such as a rect, a
 * label or a line. The button forwards drags to its list and keeps one flag from the start of a
 * drag to its end, which holds back clicks. The lamp is a numbered state machine: Update hands the
 * frame time to Step, which changes state through Transite and sets brightness through
 * SetTargetAlphas. Missing components and dead references are skipped.
 */
#include "ui/effects/presentation_widgets.h"

#include "base/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "i18n/language_switcher.h"

#include <algorithm>
#include <stdexcept>

namespace zv::ui {

// --- EventTransparentButton ---------------------------------------------------------------------------------------

void EventTransparentButton::OnInitializePotentialDrag(PointerEvent& event) {
    if (ScrollView* scroll = targetScrollRect.TryGet()) scroll->OnInitializePotentialDrag(event);
}

void EventTransparentButton::OnBeginDrag(PointerEvent& event) {
    if (ScrollView* scroll = targetScrollRect.TryGet()) scroll->OnBeginDrag(event);
    passingEvent = true;
}

void EventTransparentButton::OnDrag(PointerEvent& event) {
    if (!passingEvent) return;
    if (ScrollView* scroll = targetScrollRect.TryGet()) scroll->OnDrag(event);
}

void EventTransparentButton::OnEndDrag(PointerEvent& event) {
    if (ScrollView* scroll = targetScrollRect.TryGet()) scroll->OnEndDrag(event);
    passingEvent = false;
}

void EventTransparentButton::OnPointerClick(PointerEvent&) {
    // The flag falls only in OnEndDrag, so a click that arrives before the drag's end is dropped,
    // and one that arrives after it is emitted.
    if (passingEvent) return;
    onClick.Emit();  // directly: neither the pointer button nor interactability is asked
}

// --- Floater ------------------------------------------------------------------------------------------------------

void Floater::Update() {
    auto* rect = GetObject().GetComponent<RectTransform>();
    if (!rect) return;
    const auto dt = float(GetWorld().Time().deltaTime);
    if (startDelay > 0.0f) startDelay -= dt;
    if (startDelay < 0.0f && !ready) {
        ready = true;
        // The resting place is read once, when the delay has run out, so wherever the element
        // stands by then is what the spring pulls towards.
        origin = rect->anchoredPosition;
    }
    if (!ready) return;
    velocity += random.InsideUnitCircle() * std * dt;
    // The pull grows with the distance: 10 units off with elastic 0.2 and a frame of 0.02 s
    // changes the velocity by 0.04. No term damps the velocity.
    velocity -= (rect->anchoredPosition - origin) * elastic * dt;
    rect->anchoredPosition += velocity * dt;
}

// --- FluorescentLamp ----------------------------------------------------------------------------------------------

void FluorescentLamp::SetTargetAlphas(float alpha) {
    // The multiplier comes after the clamp, so it sets the brightness that a full alpha of 1
    // stands for.
    const float a = std::clamp(alpha, 0.0f, 1.0f) * alphaMultiplier;
    for (Ref<Object>& target : targets) {
        Object* object = target.TryGet();
        if (!object) continue;
        if (auto* sprite = object->GetComponent<SpriteRenderer>()) sprite->color.a = a;
        if (auto* graphic = object->GetComponent<Graphic>()) graphic->color.a = a;
        if (auto* line = object->GetComponent<LineRenderer>()) line->endColor.a = a;
    }
}

void FluorescentLamp::Step(float dt) {
    // A change of state runs the new state's step in the same frame, except a flash that falls back to charging.
    for (int guard = 0; guard < 8; ++guard) {
        // The longest chain in one call is 0, 1, 2, 3, 4, five turns, so the guard of eight is not
        // reached. Every state entered on the way counts the same dt again.
        switch (state) {
            case 0:
                if (setInitialState) SetTargetAlphas(0.0f);
                if (!turnedOn) return;
                Transite(1);
                continue;
            case 1:
                stateTimer += dt;
                if (stateTimer < delay) return;
                Transite(2);
                continue;
            case 2:
                // Transite clears only stateTimer; stateTimer2 runs on through charges and
                // flashes, and so decides when the flicker ends.
                stateTimer2 += dt;
                stateTimer += chargeRate * dt * random.Value();
                if (stateTimer < 1.0f) return;
                Transite(3);
                continue;
            case 3:
                stateTimer2 += dt;
                stateTimer += dt * dischargeRate;
                // With dischargeRate 8 and frames of 0.016 s a flash starts at 0.872, loses 0.128
                // a frame and is over on the eighth.
                SetTargetAlphas(1.0f - stateTimer);
                if (stateTimer < 1.0f) return;
                if (stateTimer2 >= chargePhaseDuration) {
                    Transite(4);
                    continue;
                }
                Transite(2);
                return;
            case 4:
                stateTimer += dt / stablePhaseDuration;
                SetTargetAlphas(stateTimer);
                if (stateTimer >= 1.0f) Transite(5);
                return;
            // State 5 lands here: the lamp stays lit at its last alpha and nothing is written any
            // more.
            default: return;
        }
    }
}

void FluorescentLamp::Update() { Step(float(GetWorld().Time().deltaTime)); }

// --- InternationalFontSetter ------------------------------------------------------------------------------------

void InternationalFontSetter::Start() {
    auto* label = GetObject().GetComponent<Label>();
    if (!label) return;
    const std::string code = GetWorld().Service<Preferences>().GetString("language", "en");
    // Stays true when StringToLang throws, which gives an unknown code the Latin font and size.
    bool english = true;
    try {
        english = i18n::StringToLang(code) == i18n::ELanguage::English;
    } catch (const std::invalid_argument&) {
        log::Warning("the stored language \"{}\" is none of the game's; the text keeps the Latin font", code);
    }
    label->font = english ? latinFont : cjkFont;
    label->size = english ? 54.0f : 72.0f;
}

// --- LineRendererAlphaController ---------------------------------------------------------------------------------

void LineRendererAlphaController::Update() {
    CanvasGroup* group = alpha.TryGet();
    auto* line = GetObject().GetComponent<LineRenderer>();
    if (group && line) line->endColor.a = group->alpha;
}

}  // namespace zv::ui
