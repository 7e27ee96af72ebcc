// The dialog scene: the host with every prepared dialog and the unlock burst, on the topmost canvas.
#pragma once

namespace zv {
class Scene;
}

namespace zv::ui {

// Above every other canvas, the busy overlay's mask included.
inline constexpr int kDialogCanvasOrder = 32000;

void BuildDialogsScene(Scene& scene);

}  // namespace zv::ui
