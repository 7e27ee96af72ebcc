// The scene-transition cover: two masks close over the screen with a beam along their seam, the game's mark and a
// chip, on a background and a light layer; the art comes by version (TransitionVersioning). The scene manager
// instantiates the template; the cover reports ready once it has closed.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"

namespace zv {
class Object;
class Scene;
class RectTransform;
class CanvasGroup;
}  // namespace zv

namespace zv::ui {

inline constexpr int kTransitionCanvasOrder = 31000;  // above every screen, below the dialogs

// Closes the masks over `kClose` real seconds, then tells the scene manager that the cover is up; when the
// manager sets the trigger "Die" on the cover's animator, opens them again over `kOpen`, tells the manager that
// the transition has ended and removes the cover.
class TransitionCoverMotion : public Component {
public:
    static constexpr float kClose = 0.3f;
    static constexpr float kOpen = 0.3f;
    Ref<RectTransform> maskLeft;
    Ref<RectTransform> maskRight;
    Ref<CanvasGroup> fade;
    [[nodiscard]] const char* TypeName() const override { return "TransitionCoverMotion"; }

protected:
    void Start() override;

private:
    Routine Close();
    void Place(float closed);
};

void BuildTransitionCover(Object& root);
[[nodiscard]] Template TransitionCoverTemplate();
// A developer scene that holds one cover, closed, for looking at it.
void BuildTransitionCoverScene(Scene& scene);

}  // namespace zv::ui
