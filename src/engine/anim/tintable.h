// What a coloured thing on screen offers to animation: images, labels and sprite renderers implement it, so that
// clips and tweens can fade and tint them without knowing their type.
#pragma once

#include <glm/vec4.hpp>

namespace zv {

class Tintable {
public:
    virtual ~Tintable() = default;
    [[nodiscard]] virtual glm::vec4 Tint() const = 0;
    virtual void SetTint(const glm::vec4& colour) = 0;
};

}  // namespace zv
