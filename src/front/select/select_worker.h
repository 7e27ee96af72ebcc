// The object of "Scenes/UI" that stays active while its panels change: the list's loaders and rolls and the
// fades that outlive a panel run on its component.
#pragma once

#include "engine/scene/component.h"

namespace zv::front {

class SelectWorker final : public Component {
public:
    [[nodiscard]] const char* TypeName() const override { return "PWorker"; }
};

}  // namespace zv::front
