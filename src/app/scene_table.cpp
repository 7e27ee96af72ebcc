#include "app/scene_table.h"

#include "app/developer/dialog_sheet.h"
#include "app/developer/effects_sheet.h"
#include "app/developer/kit_sheet.h"
#include "app/developer/widget_sheet.h"
#include "engine/host/host.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "front/boot/boot_layout.h"
#include "front/menu/menu_layout.h"
#include "front/title/title_layout.h"
#include "front/menu_widgets/menu_widgets_sheet.h"
#include "online/signin/signin_sheets.h"
#include "play/calibration/offset_helper_layout.h"
#include "play/game_play.h"
#include "ui/dialogs/dialogs_layout.h"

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
    scenes.Define("Bootloader", BuildBootScene);
    scenes.Define("TapToStart", BuildTapToStart);
    scenes.Define("Menu", BuildMenu);
    scenes.Define("EffectsSheet", BuildEffectsSheet);
    scenes.Define("EffectsBlurSheet", BuildEffectsBlurSheet);
    scenes.Define("EffectsCrtSheet", BuildEffectsCrtSheet);
    scenes.Define("MenuWidgetsSheet", BuildMenuWidgetsSheet);
    scenes.Define("MenuWidgetsMailSheet", BuildMenuWidgetsMailSheet);
    scenes.Define("MenuWidgetsRewardSheet", BuildMenuWidgetsRewardSheet);
    scenes.Define("SignInEmailSheet", BuildSignInEmailSheet);
    scenes.Define("SignInPhoneSheet", BuildSignInPhoneSheet);
}

}  // namespace zv
