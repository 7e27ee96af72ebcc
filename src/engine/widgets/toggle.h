// Toggles: a pressable that stays on or off, and groups in which turning one on turns the others off.
#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/widgets/button.h"

namespace zv {

class ToggleGroup;

class Toggle : public ComponentOf<Toggle, Selectable>, public PointerClickHandler {
public:
    Ref<Graphic> graphic;  // the mark shown while on
    Signal<void(bool)> onValueChanged;

    [[nodiscard]] bool IsOn() const { return isOn_; }
    // Tells listeners (and the group) when the value changes.
    void SetIsOn(bool on);
    // For owners that mirror stored state every frame: no signal, but the group still keeps its rule.
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    [[nodiscard]] ToggleGroup* Group() const { return group_.TryGet(); }

    void OnPointerClick(PointerEvent& event) override;
    // As if tapped.
    void Press();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowMark();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    // Off: exactly one toggle of the group is on once it has started; a tap on the one that is on does nothing.
    bool allowSwitchOff = false;

    [[nodiscard]] bool AnyTogglesOn() const;
    [[nodiscard]] Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff();
    [[nodiscard]] const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }
    // Keeps the rule: at most one on, and one on unless switching off is allowed.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void TurnedOn(Toggle& toggle, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace zv
