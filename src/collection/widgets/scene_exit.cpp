/*
 * Builds the back button and title of a screen and leaves the scene on a click. The click goes
 * through the issuer's back stack when a SceneMan exists, and otherwise through LeaveTo.
 */
#include "collection/widgets/scene_exit.h"

#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "ui/widgets/theme.h"

namespace zv {

void LeaveTo(World& world, const std::string& target) {
    if (SceneMan* man = SceneMan::Instance()) {
        man->BackIssueTransition(target, false);
        return;
    }
    world.Scenes().Load(target);
}

void AddBackHeader(kit::Node screen, const std::string& titleKey, const std::string& target,
                   std::function<void()> beforeLeave) {
    // The click handler runs long after this function has returned, so it keeps a pointer to the
    // world and copies of the other values.
    World* world = &screen.Get().GetWorld();
    auto back = screen.Add("Back", kit::IconButton{.icon = kit::Icon::Back, .anchor = kit::Anchor::TopLeft,
                                                   .offset = {theme::kMargin - 24, -40}, .framed = false});
    // Back is where the player came from: the scene manager's back stack, which knows a song list left for the
    // store; `target` where nothing was stacked.
    const Ref<SceneChangeIssuer> issuer = &back.Get().AddComponent<SceneChangeIssuer>();
    back.OnClick(screen.Get().Watch(), [world, target, beforeLeave, issuer] {
        // The callback may be empty, and calling an empty std::function throws. It runs before
        // either way out, while the scene is still there.
        if (beforeLeave) beforeLeave();
        // Both are tested at click time, not when the header is built.
        if (issuer && SceneMan::Instance()) {
            issuer.Get()->BackTo(target);
        } else {
            LeaveTo(*world, target);
        }
    });
    screen.Add("Title", kit::Text{.text = titleKey, .anchor = kit::Anchor::TopLeft, .offset = {theme::kMargin + 112, -48},
                                  .size = {1200, 96}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
}

}  // namespace zv
