/*
 * Select drops bad or repeated indices, then has Show store and paint the choice before the signal
 * goes out, so a listener already reads the new index from Selected().
 */
#include "ui/widgets/tab_strip.h"

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/scene/object.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv::kit {

void TabStrip::Start() {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (Button* button = tabs[i].button.TryGet()) {
            // The handler keeps the position, not the tab, so the order of tabs must not change
            // afterwards.
            button->onClick.Connect(Watch(), [this, i] { Select(int(i)); });
        }
    }
    // Select would return early for the index already held; a Show made before Start keeps its
    // choice.
    Show(selected_);
}

void TabStrip::Select(int index) {
    if (index < 0 || index >= int(tabs.size()) || index == selected_) return;
    Show(index);
    onChanged.Emit(index);
}

void TabStrip::Show(int index) {
    if (index < 0 || index >= int(tabs.size())) return;
    selected_ = index;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool on = int(i) == index;
        if (PanelShape* shape = tabs[i].shape.TryGet()) shape->look = on ? PanelLook::Selected() : PanelLook::Plain();
        if (Button* button = tabs[i].button.TryGet()) {
            if (auto* label = button->GetObject().GetComponentInChildren<zv::Label>(true)) {
                label->color = on ? theme::kText : theme::kDimText;
            }
        }
    }
}

}  // namespace zv::kit
