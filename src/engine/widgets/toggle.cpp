/*
 * A toggle flips on a press, shows its state through a mark and, when it turns on, has its group
 * switch the others off. State changes go through Set, which serves the group before emitting the
 * toggle's own signal. Toggles register with their group as they are enabled and leave it as they
 * are disabled or destroyed.
 */
#include "engine/widgets/toggle.h"

#include <algorithm>

namespace zv {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.TryGet() == group) return;
    if (ToggleGroup* old = group_.TryGet()) old->Unregister(*this);
    group_ = group;
    if (group && IsActiveAndEnabled()) group->Register(*this);
    // Joining while on switches the group's other toggles off without any signals.
    if (group && isOn_) group->TurnedOn(*this, false);
}

void Toggle::OnPointerClick(PointerEvent&) {
    Press();
}

void Toggle::Press() {
    if (!Interactable() || !IsActiveAndEnabled()) return;
    ToggleGroup* group = group_.TryGet();
    if (isOn_ && group && !group->allowSwitchOff) return;  // the one that is on stays on
    SetIsOn(!isOn_);
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    if (ToggleGroup* group = group_.TryGet()) group->Register(*this);
    ShowMark();
}

void Toggle::OnDisabled() {
    if (ToggleGroup* group = group_.TryGet()) group->Unregister(*this);
    Selectable::OnDisabled();
}

void Toggle::OnDestroyed() {
    if (ToggleGroup* group = group_.TryGet()) group->Unregister(*this);
}

void Toggle::Set(bool on, bool notify) {
    // Setting the present state again does nothing, so repeated calls emit no signals.
    if (on == isOn_) return;
    isOn_ = on;
    ShowMark();
    if (on) {
        if (ToggleGroup* group = group_.TryGet()) group->TurnedOn(*this, notify);
    }
    if (notify) onValueChanged.Emit(on);
}

void Toggle::ShowMark() {
    if (Graphic* mark = graphic.TryGet()) mark->SetEnabled(isOn_);
}

void ToggleGroup::Register(Toggle& toggle) {
    const Ref<Toggle> ref(&toggle);
    // SetGroup and OnEnabled can both register the same toggle; it is listed once.
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // References whose toggle is gone are swept out as well.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.TryGet() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle, bool notify) {
    // Copy: a listener may join or leave the group while the others switch off.
    const std::vector<Ref<Toggle>> others = toggles_;
    for (const Ref<Toggle>& other : others) {
        Toggle* t = other.TryGet();
        // Uses Set, not Press, because Press would refuse to switch off a toggle when
        // allowSwitchOff is false.
        if (t && t != &toggle && t->IsOn()) t->Set(false, notify);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return FirstActiveToggle() != nullptr;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_) {
        if (t && t->IsOn()) return t.TryGet();
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool saved = allowSwitchOff;
    // Set does not look at this flag, but a listener calling EnsureValidState during the loop
    // would otherwise turn a toggle back on.
    allowSwitchOff = true;
    const std::vector<Ref<Toggle>> all = toggles_;
    for (const Ref<Toggle>& t : all) {
        if (t) t->SetIsOn(false);
    }
    allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
    Toggle* first = FirstActiveToggle();
    if (first) {
        // The toggle that registered earliest among those on wins, and the others switch off with
        // their signals.
        TurnedOn(*first, true);
    } else if (!allowSwitchOff) {
        for (const Ref<Toggle>& t : toggles_) {
            if (t) {
                t->SetIsOn(true);
                // Stopping here also avoids walking toggles_ further after a listener may have
                // changed it.
                break;
            }
        }
    }
}

}  // namespace zv
