// The objects of the settings cells, by template kind, in the look of the kit: what each kind's cell finds by name
// when it is laid out ("Label", "Tooltip", "Value", "L", "R", "Slider", "MarksContainer", "Button Layout",
// "LLButton" and the rest).
#pragma once

#include <glm/vec2.hpp>

namespace zv {
class Object;
}

namespace zv::ui {
struct SettingsPage;
}

namespace zv::ui {

struct CellLook {
    float width = 1700.0f;
    bool compact = false;  // the in-play board: shorter rows, no tooltips
};

// A new cell object of `prototypeIndex` (0 to 6) as the last child of `content`, inactive until laid out.
Object& BuildSettingsCell(Object& content, int prototypeIndex, const CellLook& look);

// Makes `page` a vertically scrolling settings page: it takes the drags of its whole rectangle, clips to it, and
// stacks its cells in a column with `bottomPadding` below the last; its cells are built in `look`.
SettingsPage MakeSettingsPage(Object& page, const CellLook& look, float bottomPadding = 0.0f);

// The height each kind takes on the page.
[[nodiscard]] float CellHeight(int prototypeIndex, const CellLook& look);

}  // namespace zv::ui
