/*
 * Asks through the confirm dialog and emits the signal only if this component still lives.
 */
#include "ui/dialogs/hint_dialog_trigger.h"

#include "ui/dialogs/dialogs.h"

namespace zv::ui {

void HintDialogTrigger::Confirm() {
    const LifeWatch alive = Watch();
    StartRoutine(Dialogs::Confirm(title, body, [this, alive] {
        if (alive.Alive()) onConfirm.Emit();
    }, {}));
}

}  // namespace zv::ui
