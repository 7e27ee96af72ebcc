// A developer scene: the play scene as the calibration game opens it, with its offset board slid in.
#pragma once

namespace zv {

class Scene;

void BuildOffsetBoardSheet(Scene& scene);

}  // namespace zv
