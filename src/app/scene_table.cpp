#include "app/scene_table.h"

#include "app/developer/app_aids.h"
#include "app/developer/dialog_sheet.h"
#include "app/developer/kit_sheet.h"
#include "app/developer/test_content_scenes.h"
#include "app/developer/test_save_scenes.h"
#include "app/developer/widget_sheet.h"
#include "engine/host/host.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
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
    scenes.Define("MenuWidgetsSheet", BuildMenuWidgetsSheet);
    scenes.Define("MenuWidgetsMailSheet", BuildMenuWidgetsMailSheet);
    scenes.Define("MenuWidgetsRewardSheet", BuildMenuWidgetsRewardSheet);
    scenes.Define("SignInEmailSheet", BuildSignInEmailSheet);
    scenes.Define("SignInPhoneSheet", BuildSignInPhoneSheet);
    // Developer test scenes; the game's own road never enters them.
    scenes.Define("TestScript", BuildTestScript);
    scenes.Define("TestTitle", BuildTestTitle);
    scenes.Define("TestMain", BuildTestMain);
    scenes.Define("TestTracks", BuildTestTracks);
    scenes.Define("TestCorrupt", BuildTestCorrupt);
    scenes.Define("TestTimeout", BuildTestTimeout);
    scenes.Define("TestSceneTimeLineController", BuildTestSceneTimeLine);
    scenes.Define("ExternalTestCtr", BuildExternalTestOverlay);
    scenes.Define("TestBenchmark", BuildTestBenchmark);
    scenes.Define("Lookuper", BuildLookuper);
    scenes.Define("UglyDownloaderUI", BuildUglyDownloader);
    scenes.Define("DebugMonitor", BuildDebugMonitorSheet);
}

}  // namespace zv
