// Builds "Scenes/OffsetHelper", the offset calibration screen.
#pragma once

namespace zv {

class Scene;

void BuildOffsetHelper(Scene& scene);

}  // namespace zv
