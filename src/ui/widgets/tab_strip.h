// A row of tabs: exactly one is selected, shown in the selection purple; choosing another tells the screen.
#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

namespace zv {
class Button;
}

namespace zv::kit {

class PanelShape;

class TabStrip : public ComponentOf<TabStrip> {
public:
    struct Tab {
        Ref<zv::Button> button;
        Ref<PanelShape> shape;
    };
    std::vector<Tab> tabs;
    Signal<void(int)> onChanged;

    [[nodiscard]] int Selected() const { return selected_; }
    // Out-of-range indices are ignored; choosing the selected tab again tells nobody.
    void Select(int index);
    // Shows `index` as selected without telling anybody (restoring a remembered tab).
    void Show(int index);

protected:
    void Start() override;

private:
    int selected_ = 0;
};

}  // namespace zv::kit
