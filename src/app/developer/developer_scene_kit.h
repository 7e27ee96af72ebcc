// The frame every developer test scene shares: the backdrop, a back button and the scene's name, a column of
// buttons on the left and the log panel on the right; and opening another scene by name.
#pragma once

#include "ui/widgets/node.h"

#include <string>

namespace zv {

class Object;
class Scene;
class World;

namespace developer {

struct Sheet {
    Object* canvas = nullptr;
    Object* buttons = nullptr;
    [[nodiscard]] kit::Node Buttons() const { return kit::Node(*buttons); }
    [[nodiscard]] kit::Node Root() const { return kit::Node(*canvas); }
};

// `withLog`: the log panel at the right.
Sheet BeginSheet(Scene& scene, const std::string& title, bool withLog = true);

// Through the scene manager when one runs, else straight.
void OpenScene(World& world, const std::string& name);

}  // namespace developer
}  // namespace zv
