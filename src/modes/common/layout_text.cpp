/*
 * Wraps the node builder's caption and figure descriptions, so a screen places a text in one call
 * and keeps the returned Label to change it later.
 */
#include "modes/common/layout_text.h"

namespace zv::modes {

Label* CaptionAt(kit::Node parent, const char* name, const char* key, kit::Anchor anchor, glm::vec2 offset,
                 glm::vec2 size, Color colour, kit::Align align) {
    return parent
        .Add(name,
             kit::Caption{
                 .text = key, .anchor = anchor, .offset = offset, .size = size, .color = colour, .align = align})
        .TextLabel();
}

Label* FigureAt(kit::Node parent, const char* name, kit::Anchor anchor, glm::vec2 offset, glm::vec2 size, float type,
                Color colour, kit::Align align) {
    // The caller picks `type` here, which CaptionAt does not set; the text itself comes later
    // through the returned Label.
    return parent
        .Add(name, kit::Figure{.value = "",
                               .anchor = anchor,
                               .offset = offset,
                               .size = size,
                               .type = type,
                               .color = colour,
                               .align = align})
        .TextLabel();
}

}  // namespace zv::modes
