// A developer scene that shows every widget of the kit at once, so that the look can be judged in one picture.
#pragma once

namespace zv {

class Scene;

void BuildWidgetSheet(Scene& scene);

}  // namespace zv
