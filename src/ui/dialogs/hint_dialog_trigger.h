// A scene part that asks for a confirmation with its own title and body, and runs its actions on OK.
#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"

#include <string>

namespace zv::ui {

class HintDialogTrigger : public ComponentOf<HintDialogTrigger> {
public:
    std::string title;
    std::string body;
    Signal<void()> onConfirm;

    HintDialogTrigger() = default;
    HintDialogTrigger(const HintDialogTrigger& other)
        : ComponentOf<HintDialogTrigger>(other), title(other.title), body(other.body) {}

    // Runs the confirm request on this object; OK emits onConfirm.
    void Confirm();
};

}  // namespace zv::ui
