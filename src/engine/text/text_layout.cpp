/*
 * Answers link and caret queries on a finished layout with pointers into its own vectors, which
 * hold only until the layout is cleared or changed.
 */
#include "engine/text/text_layout.h"

#include <cmath>

namespace zv::text {

const std::string* TextLayout::LinkAt(float px, float py) const {
    // Right and bottom edges are excluded, so a point between two touching areas hits just one.
    for (const LinkArea& area : linkAreas)
        if (px >= area.x && px < area.x + area.width && py >= area.y && py < area.y + area.height && area.link >= 0 &&
            static_cast<size_t>(area.link) < links.size())
            return &links[static_cast<size_t>(area.link)];
    return nullptr;
}

const CaretStop* TextLayout::CaretAt(std::uint32_t textIndex) const {
    const CaretStop* found = nullptr;
    for (const CaretStop& stop : carets) {
        // Carets must be sorted by textIndex for the early exit; of several with the same index,
        // the last wins.
        if (stop.textIndex == textIndex) found = &stop;
        if (stop.textIndex > textIndex) break;
    }
    return found;
}

const CaretStop* TextLayout::CaretNear(float px, float py) const {
    if (carets.empty() || lines.empty()) return nullptr;
    // Points above the first line count as on it, and points below the last as on the last.
    std::uint32_t line = 0;
    while (line + 1 < lines.size() && py >= lines[line + 1].top) ++line;
    const CaretStop* best = nullptr;
    for (const CaretStop& stop : carets) {
        if (stop.line != line) continue;
        if (!best || std::fabs(stop.x - px) < std::fabs(best->x - px)) best = &stop;
    }
    return best;
}

void TextLayout::Clear() {
    quads.clear();
    decorations.clear();
    lines.clear();
    linkAreas.clear();
    links.clear();
    carets.clear();
    x = y = width = height = size = 0;
    fits = true;
    atlasGeneration = 0;
}

}  // namespace zv::text
