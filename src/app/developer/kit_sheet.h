// A developer scene that lays out the interface kit as a real screen would use it: backdrop, header, the main
// action, tiles, buttons, tabs, list rows, captions and figures, so that the look can be judged in one picture.
#pragma once

namespace zv {

class Scene;

void BuildKitSheet(Scene& scene);

}  // namespace zv
