#include "app/scene_table.h"

#include "app/developer/dialog_sheet.h"
#include "app/developer/effects_sheet.h"
#include "app/developer/kit_sheet.h"
#include "app/developer/offset_board_sheet.h"
#include "app/developer/widget_sheet.h"
#include "app/settings_wiring.h"
#include "engine/host/host.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "front/menu_widgets/menu_widgets_sheet.h"
#include "online/signin/signin_sheets.h"
#include "play/calibration/offset_helper_layout.h"
#include "play/game_play.h"
#include "play/shows/show_launch.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/guide/guide_overlay.h"
#include "ui/settings/settings_layout.h"
#include "ui/transition/transition_cover.h"

namespace zv {

void DefineScenes(Host& host, const Folders&, const Settings&) {
    SceneManager& scenes = host.GetWorld().Scenes();
    scenes.Define("Sheet", BuildWidgetSheet);
    scenes.Define("GamePlay", BuildGamePlay);
    scenes.Define("KitSheet", BuildKitSheet);
    scenes.Define("Dialogs", ui::BuildDialogsScene);
    scenes.Define("DialogQuestionSheet", BuildDialogQuestionSheet);
    scenes.Define("DialogUnlockSheet", BuildDialogUnlockSheet);
    scenes.Define("DialogSaveSheet", BuildDialogSaveSheet);
    scenes.Define("MessageBoxSheet", BuildMessageBoxSheet);
    scenes.Define("OffsetHelper", BuildOffsetHelper);
    scenes.Define("EffectsSheet", BuildEffectsSheet);
    scenes.Define("EffectsBlurSheet", BuildEffectsBlurSheet);
    scenes.Define("EffectsCrtSheet", BuildEffectsCrtSheet);
    scenes.Define("MenuWidgetsSheet", BuildMenuWidgetsSheet);
    scenes.Define("MenuWidgetsMailSheet", BuildMenuWidgetsMailSheet);
    scenes.Define("MenuWidgetsRewardSheet", BuildMenuWidgetsRewardSheet);
    scenes.Define("SignInEmailSheet", BuildSignInEmailSheet);
    scenes.Define("SignInPhoneSheet", BuildSignInPhoneSheet);
    scenes.Define("Settings", ui::BuildSettingsScene);
    scenes.Define("TransitionCover", ui::BuildTransitionCoverScene);
    scenes.Define("GuideOverlay", ui::BuildGuideOverlayScene);
    scenes.Define("OffsetBoardSheet", BuildOffsetBoardSheet);
    for (const shows::ShowEntry& entry : shows::kShowEntries) {
        const std::string address = entry.address;
        scenes.Define(entry.scene, [address](Scene& scene) { shows::BuildShowLaunch(scene, address); });
    }
    ConnectSettings(host);
}

}  // namespace zv
