// The objects of the guide overlay that a screen's guides share: a dim veil that takes every tap, the frame laid
// over the highlighted element, and four text slots around the screen's middle.
#pragma once

namespace zv {
class Object;
class Scene;
}  // namespace zv

namespace zv::ui {

class UserHelperManager;

inline constexpr int kGuideCanvasOrder = 30000;  // above the screens, below the transition cover and the dialogs

// Builds the overlay as a new root canvas of `scene`, inactive until a guide starts.
UserHelperManager& BuildGuideOverlay(Scene& scene);
// A developer scene: a few panels of a menu with the menu's guide over them.
void BuildGuideOverlayScene(Scene& scene);

}  // namespace zv::ui
