/*
 * Sets the calibration flag, builds the whole play scene, then clicks the first settings board
 * found under each root; the flag is set before the build and stays set afterwards.
 */
#include "app/developer/offset_board_sheet.h"

#include "core/handover/screen_handover.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "play/game_play.h"
#include "ui/settings/in_game_settings.h"

namespace zv {

void BuildOffsetBoardSheet(Scene& scene) {
    handover::InGameSettings::IsEnabled = true;  // as the settings screen's calibration entry leaves it
    BuildGamePlay(scene);
    for (Object* root : scene.Roots()) {
        if (auto* board = root->GetComponentInChildren<ui::InGameSettings>(true)) board->ButtonClick();
    }
}

}  // namespace zv
