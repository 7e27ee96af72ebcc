// Draws a dot graph: each dot is a ring that starts wide and closes on its point of the rectangle, fading as it
// goes. Rings are kept and reused, so a burst allocates nothing once the first has run.
#pragma once

#include "engine/scene/component.h"
#include "play/views/dot_graph.h"

#include <vector>

namespace zv {

namespace kit {
class PanelShape;
}

class DotGraphView : public ComponentOf<DotGraphView> {
public:
    DotGraphManager graph;
    float ringSize = 96.0f;  // canvas units at zoom 1

protected:
    void Update() override;

private:
    std::vector<kit::PanelShape*> rings_;
};

}  // namespace zv
