// The settings screen's scene, "Scenes/Settings" (defined as "Settings"); the menu's settings button opens it.
#pragma once

namespace zv {
class Scene;
}

namespace zv::ui {

void BuildSettingsScene(Scene& scene);

}  // namespace zv::ui
