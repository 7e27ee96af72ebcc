// The header of the collection and store screens: a back button with the screen's name, and the way out.
#pragma once

#include <functional>
#include <string>

#include "ui/widgets/node.h"

namespace zv {

class World;

// Leaves for `target` behind the scene manager's cover, or loads it directly where there is none.
void LeaveTo(World& world, const std::string& target);

// A back button and the title at the top left; `beforeLeave` runs before the scene is left. The button goes back
// through the scene manager's back stack, to `target` when nothing was stacked.
void AddBackHeader(kit::Node screen, const std::string& titleKey, const std::string& target,
                   std::function<void()> beforeLeave);

}  // namespace zv
