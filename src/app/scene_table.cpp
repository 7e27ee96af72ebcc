#include "app/scene_table.h"

#include "app/developer/widget_sheet.h"
#include "engine/host/host.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "play/calibration/offset_helper_layout.h"
#include "play/game_play.h"

namespace zv {

void DefineScenes(Host& host, const Folders&, const Settings&) {
    SceneManager& scenes = host.GetWorld().Scenes();
    scenes.Define("Sheet", BuildWidgetSheet);
    scenes.Define("GamePlay", BuildGamePlay);
    scenes.Define("OffsetHelper", BuildOffsetHelper);
}

}  // namespace zv
