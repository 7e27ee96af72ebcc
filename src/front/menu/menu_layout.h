// "Scenes/Menu": the hub after the title. The character and its line on the left; the play button, the four
// destination tiles and the small buttons on the right. The user header, the mailbox and the quick navigation
// board are other screens' widgets; the layout leaves them named slots ("User Header Slot", "Mailbox Slot",
// "Quick Navigation Slot") and fills them through the builders registered here.
#pragma once

#include <functional>

namespace zv {

class Scene;
class Object;

void BuildMenu(Scene& scene);

// Builders of the menu's widgets owned elsewhere, each given its slot; set once by the app.
struct MenuWidgetBuilders {
    std::function<void(Object& slot)> userHeader;
    std::function<void(Object& slot)> mailbox;
    std::function<void(Object& slot)> quickNavigation;
};
void SetMenuWidgetBuilders(MenuWidgetBuilders builders);

}  // namespace zv
