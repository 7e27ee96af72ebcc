// The two kinds of text the course and battle screens place by hand: a caption by translation key, and a figure
// that the screen fills in later.
#pragma once

#include <glm/vec2.hpp>

#include "engine/widgets/label.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv::modes {

Label* CaptionAt(kit::Node parent, const char* name, const char* key, kit::Anchor anchor, glm::vec2 offset,
                 glm::vec2 size, Color colour = theme::kDimText, kit::Align align = kit::Align::Left);

Label* FigureAt(kit::Node parent, const char* name, kit::Anchor anchor, glm::vec2 offset, glm::vec2 size, float type,
                Color colour = theme::kText, kit::Align align = kit::Align::Left);

}  // namespace zv::modes
