/*
 * Gives access to single axes of a transform and to the colour of three kinds of target. The axis
 * setters read the whole vector, replace one component through Replaced and write it back. The
 * colour side wraps each target in a getter and a setter, so callers handle all three alike.
 */
#include "ui/common/accessors.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/transform.h"
#include "engine/widgets/graphic.h"

#include <stdexcept>

namespace zv::ui {
namespace {

// Works on its own copy: (1, 2, 3) with index 1 and 5 gives (1, 5, 3). A bad index throws before
// the caller's setter runs, leaving the transform unchanged.
glm::vec3 Replaced(glm::vec3 v, int idx, float num) {
    if (idx < 0 || idx > 2) throw std::out_of_range("Invalid Vector3 index!");
    v[idx] = num;
    return v;
}

}  // namespace

float TD::LocalPositionX() const { return transform_->LocalPosition().x; }
float TD::LocalPositionY() const { return transform_->LocalPosition().y; }
float TD::LocalPositionZ() const { return transform_->LocalPosition().z; }
float TD::PositionX() const { return transform_->Position().x; }
float TD::PositionY() const { return transform_->Position().y; }
float TD::PositionZ() const { return transform_->Position().z; }
float TD::LocalScaleX() const { return transform_->LocalScale().x; }
float TD::LocalScaleY() const { return transform_->LocalScale().y; }
float TD::LocalScaleZ() const { return transform_->LocalScale().z; }

void TD::ChangeLocalPosition(int idx, float num) {
    transform_->SetLocalPosition(Replaced(transform_->LocalPosition(), idx, num));
}
void TD::ChangePosition(int idx, float num) { transform_->SetPosition(Replaced(transform_->Position(), idx, num)); }
void TD::ChangeLocalScale(int idx, float num) {
    transform_->SetLocalScale(Replaced(transform_->LocalScale(), idx, num));
}

CD CD::Of(Graphic& graphic) {
    // Both lambdas hold the target by reference, so it must outlive the result; the getter reads
    // the colour at the time of each call.
    return CD([&graphic] { return graphic.color; },
              [&graphic](const Color& c) {
                  graphic.color = c;
                  return c;
              });
}

CD CD::Of(SpriteRenderer& renderer) {
    return CD([&renderer] { return renderer.color; },
              [&renderer](const Color& c) {
                  renderer.color = c;
                  return c;
              });
}

CD CD::Of(Material& material) {
    return CD([&material] { return material.color; },
              [&material](const Color& c) {
                  // The material's colour goes through SetColor, while the other two targets have
                  // their field written directly.
                  material.SetColor(c);
                  return c;
              });
}

}  // namespace zv::ui
