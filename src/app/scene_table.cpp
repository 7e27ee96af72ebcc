/*
 * Fills the scene manager of the host's world with pairs of a name and a builder function, so that
 * a scene can later be loaded by its name alone. Most entries pass a plain function; those that
 * need more than the scene itself wrap their builder in a lambda holding the extra value. The
 * settings screens' ports are connected on the way, which needs the app services to be registered
 * in the world already. RunGame checks its start scene against this table before loading it.
 */
#include "app/scene_table.h"

#include "app/developer/app_aids.h"
#include "app/developer/dialog_sheet.h"
#include "app/developer/effects_sheet.h"
#include "app/developer/kit_sheet.h"
#include "app/developer/offset_board_sheet.h"
#include "app/developer/test_content_scenes.h"
#include "app/developer/test_save_scenes.h"
#include "app/developer/widget_sheet.h"
#include "app/settings_wiring.h"
#include "collection/collection/collection_scene.h"
#include "collection/store/old_store.h"
#include "collection/store/store_manager.h"
#include "engine/host/host.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "front/boot/boot_layout.h"
#include "front/menu/menu_layout.h"
#include "front/title/title_layout.h"
#include "front/menu_widgets/menu_widgets_sheet.h"
#include "modes/battle/rank_scenes_layout.h"
#include "modes/challenge/challenge_layout.h"
#include "front/select/ui_scene_layout.h"
#include "online/signin/signin_sheets.h"
#include "play/calibration/offset_helper_layout.h"
#include "play/game_play.h"
#include "story/scenes/chapter_scenes.h"
#include "story/scenes/special_scenes.h"
#include "play/shows/show_launch.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/guide/guide_overlay.h"
#include "ui/settings/settings_layout.h"
#include "ui/transition/transition_cover.h"

namespace zv {

void DefineScenes(Host& host, const Folders&, const Settings& settings) {
    SceneManager& scenes = host.GetWorld().Scenes();
    // The string is the key for loading and for --scene, and it need not resemble the builder's
    // name: this entry is reached as Sheet, not as WidgetSheet.
    scenes.Define("Sheet", BuildWidgetSheet);
    scenes.Define("GamePlay", BuildGamePlay);
    scenes.Define("KitSheet", BuildKitSheet);
    scenes.Define("Dialogs", ui::BuildDialogsScene);
    scenes.Define("DialogQuestionSheet", BuildDialogQuestionSheet);
    scenes.Define("DialogUnlockSheet", BuildDialogUnlockSheet);
    scenes.Define("DialogTitleSheet", BuildDialogTitleSheet);
    scenes.Define("DialogFrameSheet", BuildDialogFrameSheet);
    scenes.Define("DialogSaveSheet", BuildDialogSaveSheet);
    scenes.Define("MessageBoxSheet", BuildMessageBoxSheet);
    scenes.Define("OffsetHelper", BuildOffsetHelper);
    scenes.Define("Challenge", challenge::BuildChallengeScene);
    scenes.Define("RankScenes", battle::BuildRankScenes);
    // Must stay equal to kFirstScene. If only one of the two were renamed, a start without --scene
    // would fail RunGame's IsDefined check and end with code 2.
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
    scenes.Define("Settings", ui::BuildSettingsScene);
    scenes.Define("TransitionCover", ui::BuildTransitionCoverScene);
    scenes.Define("GuideOverlay", ui::BuildGuideOverlayScene);
    scenes.Define("OffsetBoardSheet", BuildOffsetBoardSheet);
    scenes.Define("UI", front::BuildUIScene);
    // One builder serves every show; the entries differ only in scene name and address, so a new
    // row in kShowEntries becomes loadable without a change here.
    for (const shows::ShowEntry& entry : shows::kShowEntries) {
        const std::string address = entry.address;
        // The address is captured by value because the builder is called after this loop iteration
        // has ended; a reference to the local string would dangle by then.
        scenes.Define(entry.scene, [address](Scene& scene) { shows::BuildShowLaunch(scene, address); });
    }
    // Registers a service in the world and fills the process-wide settings ports. The report
    // addresses are taken from AppServices at this moment, so StartServices has to run before
    // DefineScenes, as InstallGame does. The online client is looked up at each call instead and
    // may be made later.
    ConnectSettings(host);
    scenes.Define("StoryChapterSelect", story::BuildStoryChapterSelect);
    scenes.Define("StoryChapter", story::BuildStoryChapter);
    scenes.Define("StoryReward", story::BuildStoryReward);
    scenes.Define("Story", story::BuildStory);
    scenes.Define("SideStory", story::BuildSideStory);
    scenes.Define("NWAD", story::BuildNWAD);
    scenes.Define("CV", story::BuildCV);
    scenes.Define("Zavarozize", story::BuildZavarozize);
    scenes.Define("Observatory", story::BuildObservatory);
    // The gates are worked out once from the settings, and both lambdas below keep their own copy,
    // since this local is gone when a scene is built.
    const story::GateSettings gates = story::GateSettings::From(settings);
    scenes.Define("StormyRageChapter", [gates](Scene& scene) { story::BuildStormyRageChapter(scene, gates); });
    scenes.Define("Browser", [gates](Scene& scene) { story::BuildBrowser(scene, gates); });
    scenes.Define("ED", story::BuildED);
    scenes.Define("Intro", story::BuildIntro);
    // Developer test scenes; the game's own road never enters them.
    scenes.Define("TestScript", BuildTestScript);
    scenes.Define("TestTitle", BuildTestTitle);
    scenes.Define("TestMain", BuildTestMain);
    scenes.Define("TestTracks", BuildTestTracks);
    scenes.Define("TestCorrupt", BuildTestCorrupt);
    scenes.Define("TestTimeout", BuildTestTimeout);
    scenes.Define("TestSceneTimeLineController", BuildTestSceneTimeLine);
    // Here too the name and the builder differ: --scene ExternalTestCtr opens what
    // BuildExternalTestOverlay makes.
    scenes.Define("ExternalTestCtr", BuildExternalTestOverlay);
    scenes.Define("TestBenchmark", BuildTestBenchmark);
    scenes.Define("Lookuper", BuildLookuper);
    scenes.Define("UglyDownloaderUI", BuildUglyDownloader);
    scenes.Define("DebugMonitor", BuildDebugMonitorSheet);
    scenes.Define("Store", BuildStoreScene);
    scenes.Define("Collection", BuildCollectionScene);
    scenes.Define("OldStore", BuildOldStoreScene);
}

}  // namespace zv
