/*
 * Drives the game's dialogs in an offscreen host whose clock moves only with the frames the test
 * runs. A test asks for a dialog by a static call or a routine, runs a frame so that the queue
 * shows it, presses its buttons, and runs some 40 more frames before it checks what was hidden and
 * called. Text lookup, skin port, quit handler, clipboard writer and the queries are global, so
 * whoever sets one clears it again.
 */
#include "ui/dialogs/dialogs.h"

#include "engine/host/host.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "ui/common/track_cover_look.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/common_dialog.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/dialogs/hint_dialog_trigger.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/rect_transform.h"
#include "ui/effects/sprite_loader.h"

#include <thread>

#include <gtest/gtest.h>

namespace zv::ui {
namespace {

// At this step 40 frames are two thirds of a second, which is longer than the closing delay.
constexpr double kFrame = 1.0 / 60;

struct DialogsFixture : ::testing::Test {
    std::unique_ptr<Host> host;
    Dialogs* dialogs = nullptr;

    void SetUp() override {
        // Only the OK label has a text; every other key gives an empty string, so what a test
        // reads elsewhere came from its own arguments.
        SetTextLookup([](std::string_view key) { return key == "dialog_button_ok" ? std::string("OK") : std::string(); });
        HostOptions options;
        options.offscreen = true;
        // Time advances by what Frame is given, so delays take the same number of frames on a slow
        // machine as on a fast one.
        options.manualClock = true;
        options.width = 320;
        options.height = 180;
        std::string error;
        host = Host::Create(options, error);
        ASSERT_TRUE(host) << error;
        host->GetWorld().Scenes().Define("Dialogs", BuildDialogsScene);
        host->GetWorld().Scenes().Load("Dialogs");
        // The scene has to start before its Dialogs registers as the instance.
        Frames(2);
        dialogs = Dialogs::Instance();
        ASSERT_NE(dialogs, nullptr);
    }
    void TearDown() override {
        // The host goes first, so no dialog is left that could ask for a text once the lookup is
        // cleared.
        host.reset();
        SetTextLookup(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Frame(kFrame);
    }
    static bool Shown(const DialogView& view) { return view.root && view.root->ActiveSelf(); }
};

TEST_F(DialogsFixture, OnlyTheFirstPressOfAShowingCounts) {
    int yes = 0, no = 0;
    Dialogs::YesOrNoNormally("Title", "Body", [&] { ++yes; }, [&] { ++no; });
    Frames(1);
    ASSERT_TRUE(Shown(dialogs->yesOrNo));
    dialogs->yesOrNo.buttons[0].button->Press();
    // During the closing delay the other answer, and the same one again, are ignored.
    dialogs->yesOrNo.buttons[1].button->SetInteractable(true);
    // Buttons are made interactable again by hand before each extra press. The press therefore
    // reaches the dialog, and it is the dialog itself that has to ignore it, not a greyed button.
    dialogs->yesOrNo.buttons[1].button->Press();
    dialogs->yesOrNo.buttons[0].button->SetInteractable(true);
    dialogs->yesOrNo.buttons[0].button->Press();
    Frames(40);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(Shown(dialogs->yesOrNo));
    // Three presses move the queue on by one ticket, not three.
    EXPECT_EQ(dialogs->queue.CurrentKey(), 1);
}

TEST_F(DialogsFixture, ConfirmLabelsFollowTheOverrideAndTheNextShowingRestoresThem) {
    Dialogs::ConfirmNormally("A", "", {});
    Frames(1);
    EXPECT_EQ(dialogs->confirm.buttons[0].label->Text(), "OK");
    dialogs->confirm.buttons[0].button->Press();
    Frames(40);
    // The last argument replaces the OK label for this showing and appears in capitals: "Retry"
    // reads "RETRY".
    dialogs->StartRoutine(Dialogs::Confirm("B", "", {}, "Retry"));
    Frames(1);
    EXPECT_EQ(dialogs->confirm.title->Text(), "B");
    EXPECT_EQ(dialogs->confirm.buttons[0].label->Text(), "RETRY");
}

TEST_F(DialogsFixture, AClosingDialogSetsTheTimeScaleBackToOne) {
    Dialogs::ConfirmNormally("A", "", {});
    Frames(1);
    // Stopped after the dialog has opened, as in a paused game. The scale is checked right after
    // the press with no frame between, so the press itself must set it back, not the later hide.
    host->GetWorld().MutableTime().timeScale = 0.0f;
    dialogs->confirm.buttons[0].button->Press();
    EXPECT_EQ(host->GetWorld().Time().timeScale, 1.0f);
}

TEST_F(DialogsFixture, ARoutineRequestEndsAfterItsDialogWasHidden) {
    bool done = false;
    // A static function and not a capturing lambda: a coroutine copies its parameters into its own
    // frame, while the captures of a temporary lambda would be gone after the first suspension.
    struct Waiter {
        static Routine Run(bool* done) {
            co_await Dialogs::SaveConflict("a", "b", "c", "d", "e", "f", "g", "h", {}, {});
            *done = true;
        }
    };
    dialogs->StartRoutine(Waiter::Run(&done));
    Frames(1);
    ASSERT_TRUE(Shown(dialogs->saveConflict));
    // The arguments come as two groups of four, but the fields alternate between them: field 0
    // shows the first argument and field 1 the fifth.
    EXPECT_EQ(dialogs->saveConflict.fields[0]->Text(), "a");
    EXPECT_EQ(dialogs->saveConflict.fields[1]->Text(), "e") << "cloud and local side by side";
    EXPECT_FALSE(done);
    dialogs->saveConflict.buttons[1].button->Press();
    Frames(40);
    EXPECT_TRUE(done);
}

TEST_F(DialogsFixture, AFailedContentLoadShowsTheErrorAndQuitsWithinTenSeconds) {
    Preferences preferences;
    // Starts from 0, a value that does not stand for a failed load, so the first two seconds must
    // pass without a dialog.
    preferences.SetInt(Dialogs::kResourceCheckKey, 0);
    int quits = 0;
    Dialogs::SetQuitHandler([&] { ++quits; });
    host->GetWorld().Scenes().Define("Checked", [&](Scene& scene) {
        // A later host is an ordinary object of its scene; it checks, and asks the registered host for the dialog.
        BuildDialogsScene(scene);
        // Set while the scene is being built, so the new Dialogs already has its preferences when
        // it starts to check them.
        scene.Roots().front()->GetComponent<Dialogs>()->preferences = &preferences;
    });
    host->GetWorld().Scenes().Load("Checked");
    Frames(120);
    EXPECT_FALSE(Shown(dialogs->confirm)) << "nothing failed yet";
    preferences.SetInt(Dialogs::kResourceCheckKey, Dialogs::kResourceLoadFailed);
    // A little over a second, enough for the check to come round and see the failure.
    Frames(70);
    // The check replaces the failure mark, so the same failure is not found again the next time.
    EXPECT_EQ(preferences.GetInt(Dialogs::kResourceCheckKey), Dialogs::kResourceCheckNext);
    EXPECT_TRUE(Shown(dialogs->confirm));
    EXPECT_EQ(quits, 0);
    // Ten seconds without a press. The count must be exactly 1: the game quits by itself, and only
    // once.
    Frames(600);
    EXPECT_EQ(quits, 1) << "the game ends even if nobody presses OK";
    Dialogs::SetQuitHandler(nullptr);
}

TEST_F(DialogsFixture, MessageBoxFollowsWorkerProgressAndCopiesItsReportId) {
    ZorvaneCommonDialog& box = ZorvaneCommonDialog::Create(host->GetWorld());
    std::vector<std::string> copied;
    ZorvaneCommonDialog::SetClipboardWriter([&](const std::string& text) { copied.push_back(text); });
    box.SetTitle("Uploading").ShowProgress(0.3f);
    EXPECT_FLOAT_EQ(box.progressFiller->fillAmount, 0.3f);
    // The worker only hands over a number. The filler is read after a frame, since widgets are the
    // main thread's to change. The 1.7 is held to 1.
    std::thread worker([&box] { box.ThreadSafeSetProgress(1.7f); });
    worker.join();
    Frames(1);
    EXPECT_FLOAT_EQ(box.progressFiller->fillAmount, 1.0f) << "proportions past the end show full";
    // Copying before there is an id writes an empty string; it does not leave the clipboard alone.
    box.CopyEvent();
    box.bug_id = "R-17";
    box.CopyEvent();
    EXPECT_EQ(copied, (std::vector<std::string>{"", "R-17"}));
    int runs = 0;
    // With false as the last argument the button can be used again: both presses below run the
    // action, unlike the buttons of a queued dialog, where only the first counts.
    box.AddActionButton("Again", [&] { ++runs; }, false);
    Object* action = box.buttonRow->FindChild("Action");
    ASSERT_NE(action, nullptr);
    action->GetComponent<zv::Button>()->Press();
    action->GetComponent<zv::Button>()->Press();
    EXPECT_EQ(runs, 2);
    Frames(1);  // lets the new button start before the box goes
    // The watch can still be asked once the box is destroyed, whereas the box reference must not
    // be touched after that frame.
    const LifeWatch alive = box.Watch();
    box.KillMe();
    Frames(1);
    EXPECT_FALSE(alive.Alive());
    ZorvaneCommonDialog::SetClipboardWriter(nullptr);
}

TEST_F(DialogsFixture, TypedDialogsEnableTheirConfirmFromWhatWasTyped) {
    dialogs->StartRoutine(Dialogs::DeleteAccount({}, {}));
    Frames(1);
    ASSERT_TRUE(Shown(dialogs->deleteAccount));
    // The word must match exactly: lower case and a trailing blank both keep the button off.
    for (const char* typed : {"zorv", "Zorv ", "Zorv"}) {
        dialogs->deleteAccount.input->SetText(typed);
        // The button follows the text on the next frame, not within SetText.
        Frames(1);
        EXPECT_EQ(dialogs->deleteAccount.buttons[0].button->Interactable(), std::string(typed) == "Zorv") << typed;
    }
    dialogs->deleteAccount.buttons[1].button->Press();
    Frames(40);

    // The name in use is Kit#1234. Typing "Kit" counts as no change, so the part from the hash on
    // is left out of the comparison and the confirm button stays off.
    Dialogs::SetCurrentUsernameQuery([] { return std::optional<std::string>("Kit#1234"); });
    std::vector<std::string> names;
    dialogs->StartRoutine(Dialogs::Username([&](std::string name) { names.push_back(name); }));
    Frames(1);
    ASSERT_TRUE(Shown(dialogs->username));
    dialogs->username.input->SetText("Kit");
    Frames(1);
    EXPECT_FALSE(dialogs->username.buttons[0].button->Interactable());
    // Typing needs the field to be active. The text goes in after "Kit", character by character
    // through the field's filter, which takes the 2 and drops the blank.
    dialogs->username.input->ActivateInputField();
    dialogs->username.input->TypeText("2 ");
    Frames(1);
    EXPECT_EQ(dialogs->username.input->Text(), "Kit2") << "the space is dropped";
    EXPECT_TRUE(dialogs->username.buttons[0].button->Interactable());
    dialogs->username.buttons[0].button->Press();
    // The second press comes during the closing delay and must not deliver the name again.
    dialogs->username.buttons[0].button->Press();
    Frames(40);
    EXPECT_EQ(names, std::vector<std::string>{"Kit2"});
    Dialogs::SetCurrentUsernameQuery(nullptr);
}

TEST_F(DialogsFixture, CharacterUnlockNamesTheKindAndCallsBackAfterItHasGone) {
    // Records the calls in order, to show that the skin is preloaded before it is shown and that
    // the others are unloaded at the end.
    struct Skins : SkinPort {
        std::vector<std::string> calls;
        void Preload(const UnlockSkinInfo& skin) override { calls.push_back("preload " + skin.name); }
        void Show(const UnlockSkinInfo& skin, Object&) override { calls.push_back("show " + skin.name); }
        void UnloadAllButCurrent() override { calls.push_back("unload"); }
    } skins;
    Dialogs::SetSkinPort(&skins);
    std::vector<std::string> events;
    dialogs->StartRoutine(Dialogs::UnlockChar({.name = "vuderi/default", .characterId = "vuderi",
                                               .characterName = "Vuderi", .displayName = "Night"},
                                              false, [&] { events.push_back("after"); },
                                              [&] { events.push_back("no"); }));
    Frames(1);
    ASSERT_TRUE(Shown(dialogs->charUnlock));
    EXPECT_EQ(dialogs->charUnlock.title->Text(), "Character Unlocked") << "a default skin is a character";
    dialogs->charUnlock.buttons[1].button->Press();
    // The answer's own callback runs at the press, while "after" waits until the dialog has been
    // hidden, 40 frames later.
    EXPECT_EQ(events, std::vector<std::string>{"no"});
    Frames(40);
    EXPECT_EQ(events, (std::vector<std::string>{"no", "after"}));
    EXPECT_EQ(skins.calls, (std::vector<std::string>{"preload vuderi/default", "show vuderi/default", "unload"}));

    // The same character with a skin that is not its default, so the title speaks of a skin.
    dialogs->StartRoutine(Dialogs::UnlockChar({.name = "vuderi/night", .characterName = "Vuderi", .displayName = "Night"},
                                              false, {}, {}));
    Frames(1);
    EXPECT_EQ(dialogs->charUnlock.title->Text(), "Skin Unlocked");
    // The port is an object on this test's stack, so the pointer must be dropped before the test
    // returns.
    Dialogs::SetSkinPort(nullptr);
}

TEST_F(DialogsFixture, ATrackUnlockShowsThatTracksOwnCoverEachTime) {
    // Compares two colours and the seed, which is enough to tell one track's cover from another's.
    const auto sameLook = [](const kit::CoverLook& a, const kit::CoverLook& b) {
        return a.skyTop == b.skyTop && a.skyBottom == b.skyBottom && a.seed == b.seed;
    };
    // If both addresses had the same look, the loop below would pass even with the first cover
    // left standing.
    ASSERT_FALSE(sameLook(kit::TrackCoverLook("s/onlyonelight"), kit::TrackCoverLook("s/argonovice")));
    for (const char* address : {"s/onlyonelight", "s/argonovice"}) {
        dialogs->StartRoutine(Dialogs::UnlockTrack({.address = address, .title = address}, {}));
        Frames(1);
        ASSERT_TRUE(Shown(dialogs->unlockTrack)) << address;
        ASSERT_TRUE(dialogs->unlockCoverArt);
        EXPECT_TRUE(sameLook(dialogs->unlockCoverArt->look, kit::TrackCoverLook(address))) << address;
        // No picture in this content: the drawn cover is what shows.
        EXPECT_EQ(dialogs->unlockImage->color.a, 0.0f) << address;
        dialogs->unlockTrack.buttons[0].button->Press();
        Frames(40);
    }
}

TEST_F(DialogsFixture, AHintTriggerAsksForConfirmationAndRunsItsActionsOnOk) {
    Object& object = host->GetWorld().CreateObject("Hint");
    auto& trigger = object.AddComponent<HintDialogTrigger>();
    trigger.title = "Heads up";
    trigger.body = "Mind the gap";
    int confirmed = 0;
    // The connection is tied to the trigger's life by its watch, so it ends with the trigger.
    trigger.onConfirm.Connect(trigger.Watch(), [&] { ++confirmed; });
    Frames(1);
    trigger.Confirm();
    Frames(1);
    ASSERT_TRUE(Shown(dialogs->confirm));
    EXPECT_EQ(dialogs->confirm.title->Text(), "Heads up");
    EXPECT_EQ(dialogs->confirm.body->Text(), "Mind the gap");
    // Asking alone must not run the actions; they wait for the OK.
    EXPECT_EQ(confirmed, 0);
    dialogs->confirm.buttons[0].button->Press();
    Frames(40);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Shown(dialogs->confirm));
}

TEST_F(DialogsFixture, TitleAndFrameUnlocksShowTheirPictures) {
    // Level 4 is the top one and uses the rainbow plate; the lower level further down uses the
    // normal plate. Only one of the two may be visible at a time.
    const UnlockAchievementInfo title{.id = "t", .name = "Tide Walker", .unlockWay = "way", .level = 4,
                                      .picture = "achievement/plate/rainbow"};
    int confirmed = 0;
    dialogs->StartRoutine(Dialogs::NewAchievementTitle(title, [&] { ++confirmed; }));
    Frames(2);
    ASSERT_TRUE(Shown(dialogs->unlockTitle));
    EXPECT_TRUE(dialogs->unlockTitleRainbow->ActiveSelf()) << "the top level has its own plate";
    EXPECT_FALSE(dialogs->unlockTitleNormalUpper->GetObject().ActiveSelf());
    EXPECT_EQ(dialogs->unlockTitleBackground->currentImage.key, "achievement/plate/rainbow");
    dialogs->unlockTitle.buttons[0].button->Press();
    // Both plates go off at the press, before the dialog is hidden, so neither carries over into
    // the next title.
    EXPECT_FALSE(dialogs->unlockTitleRainbow->ActiveSelf());
    EXPECT_FALSE(dialogs->unlockTitleNormalUpper->GetObject().ActiveSelf());
    Frames(40);
    EXPECT_EQ(confirmed, 1);

    // Shown straight after the rainbow title, so it also proves that the rainbow plate does not
    // stay on.
    dialogs->StartRoutine(Dialogs::NewAchievementTitle({.name = "Bronze one", .level = 1,
                                                        .picture = "achievement/plate/bronze"}, {}));
    Frames(2);
    ASSERT_TRUE(Shown(dialogs->unlockTitle));
    EXPECT_FALSE(dialogs->unlockTitleRainbow->ActiveSelf());
    EXPECT_TRUE(dialogs->unlockTitleNormalUpper->GetObject().ActiveSelf());
    EXPECT_EQ(dialogs->unlockTitleNormalUpper->currentImage.key, "achievement/plate/bronze");
    dialogs->unlockTitle.buttons[0].button->Press();
    Frames(40);

    dialogs->StartRoutine(Dialogs::NewAchievementFrame({.name = "Lanterns", .picture = "achievement/background/BGDefault"}, {}));
    Frames(2);
    ASSERT_TRUE(Shown(dialogs->unlockFrame));
    EXPECT_TRUE(dialogs->unlockFramePicture->GetObject().ActiveSelf());
    EXPECT_EQ(dialogs->unlockFramePicture->currentImage.key, "achievement/background/BGDefault");
}

TEST(NewSongBody, ListsCatalogueTracksInCatalogueOrder) {
    const std::vector<NewSongEntry> catalogue = {{"s/a", "Paper Orbit", "Halden Loop"},
                                                 {"s/b", "Glass Meridian", "Ninth Antenna"}};
    // s/b is asked for first but listed second, as the catalogue's order counts, and the unknown
    // s/zz is left out.
    EXPECT_EQ(NewSongBody(catalogue, {"s/b", "s/zz", "s/a"}),
              "Paper Orbit - Halden Loop\nGlass Meridian - Ninth Antenna\n现在前往歌曲列表？");
    // With no known track the list is empty, but the line break before the question stays.
    EXPECT_EQ(NewSongBody(catalogue, {"s/zz"}), "\n现在前往歌曲列表？");
}

TEST_F(DialogsFixture, StoryChoicesGreyWhatTheStoryTookAndStandAloneWithOneOption) {
    // Reports two sections as already taken, which turns the marks of both choices grey.
    Dialogs::SetStoryUnlockedQuery([](const std::string& section) { return section == "P-3" || section == "P-5"; });
    int yes = 0;
    Dialogs::YesOrNoDialog_Pupa([&] { ++yes; }, {});
    Frames(1);
    auto markOf = [](DialogButton& b) { return b.button->GetObject().FindChild("Mark")->GetComponent<Graphic>()->color; };
    EXPECT_EQ(markOf(dialogs->yesOrNoPupa.buttons[0]), Color::Hex("#4B4B4B"));
    EXPECT_EQ(markOf(dialogs->yesOrNoPupa.buttons[1]), Color::Hex("#4B4B4B"));
    // A grey choice can still be pressed. The second press comes after the dialog has its answer
    // and is ignored, so yes counts 1.
    dialogs->yesOrNoPupa.buttons[0].button->Press();
    dialogs->yesOrNoPupa.buttons[1].button->Press();
    Frames(40);
    EXPECT_EQ(yes, 1);
    // Once the dialog has closed, the mark has its normal colour again, so a later showing does
    // not start out grey.
    EXPECT_EQ(markOf(dialogs->yesOrNoPupa.buttons[0]), Color::Hex("#00D7FF"));

    // With one option the second button is switched off and the first moves to height 0, so it
    // does not sit beside an empty place.
    Dialogs::StorySelectText(1, {}, {}, {}, {}, "");
    Frames(1);
    ASSERT_TRUE(Shown(dialogs->storySelectText));
    EXPECT_FALSE(dialogs->storySelectText.buttons[1].button->GetObject().ActiveSelf());
    EXPECT_EQ(dialogs->storySelectText.buttons[0].button->GetObject().GetComponent<RectTransform>()->anchoredPosition.y,
              0.0f);
    Dialogs::SetStoryUnlockedQuery(nullptr);
}

}  // namespace
}  // namespace zv::ui
