// The play scene, "Scenes/GamePlay": built from the chart and song left in the hand-over.
#pragma once

namespace zv {

class Scene;

void BuildGamePlay(Scene& scene);

}  // namespace zv
