/*
 * Sets up the common frame of the developer scenes and switches between scenes by name. BeginSheet
 * returns pointers to the canvas and the button column, which the scene owns and callers fill
 * through Sheet.
 */
#include "app/developer/developer_scene_kit.h"

#include "app/developer/developer_log.h"
#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"

namespace zv::developer {

using namespace kit;

Sheet BeginSheet(Scene& scene, const std::string& title, bool withLog) {
    // The dialogs are built only if no instance exists, so opening further sheets does not
    // duplicate them.
    if (!ui::Dialogs::Instance()) ui::BuildDialogsScene(scene);
    Object& canvasObject = scene.CreateRoot("Canvas");
    Node root = MakeCanvas(canvasObject);
    root.Add("Backdrop", Backdrop{});
    root.Add("Title", kit::Text{.raw = title, .anchor = Anchor::TopLeft, .offset = {80, -48}, .size = {1600, 112},
                                .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    root.Add("Caption", Caption{.raw = "DEVELOPER SCENE", .anchor = Anchor::TopLeft, .offset = {84, -150},
                                .size = {800, 40}});
    Node buttons = root.Add("Buttons", Column{.anchor = Anchor::TopLeft, .offset = {80, -220}, .gap = 28});
    // The panel hangs on the canvas, outside the button column's layout.
    if (withLog) AddLogPanel(canvasObject);
    return Sheet{.canvas = &canvasObject, .buttons = &buttons.Get()};
}

void OpenScene(World& world, const std::string& name) {
    // Callers pass the bare name: "Lookuper" becomes "Scenes/Lookuper".
    const std::string path = "Scenes/" + name;
    if (SceneMan* scenes = SceneMan::Instance()) {
        scenes->IssueTransition(path, false);
    } else {
        world.Scenes().Load(path);
    }
}

}  // namespace zv::developer
