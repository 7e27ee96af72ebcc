// "Scenes/UI": the selection scene's panels on one canvas, moved between by the panel manager: 0 and 1 empty
// (1 is where the scene opens from), 2 the song list, 3 the result, 4 the prepare panel, 5 the blackout and 6 the
// album carousel. The carousel's content comes from album selection, which fills panel 6 through the hook below.
#pragma once

#include <functional>

namespace zv {
class Scene;
namespace kit {
class Node;
}
namespace ui {
class UIManager;
}
}  // namespace zv

namespace zv::front {

class SelectController;

struct UIScenePanels {
    // Fills the carousel panel; none: the panel offers only the list of all tracks and the way back to the menu.
    inline static std::function<void(kit::Node& panel, ui::UIManager& manager, SelectController& list)> buildCarousel;
};

void BuildUIScene(Scene& scene);

}  // namespace zv::front
