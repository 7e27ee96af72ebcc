#include "engine/text/text_layout.h"

namespace zv::text {

const std::string* TextLayout::LinkAt(float px, float py) const {
  for (const LinkArea& area : linkAreas)
    if (px >= area.x && px < area.x + area.width && py >= area.y && py < area.y + area.height &&
        area.link >= 0 && static_cast<size_t>(area.link) < links.size())
      return &links[static_cast<size_t>(area.link)];
  return nullptr;
}

void TextLayout::Clear() {
  quads.clear();
  decorations.clear();
  lines.clear();
  linkAreas.clear();
  links.clear();
  x = y = width = height = size = 0;
  fits = true;
  atlasGeneration = 0;
}

}  // namespace zv::text
