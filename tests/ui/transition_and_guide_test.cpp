/*
 * Tests the transition cover and the guide overlay inside a simulated settings world. A cover
 * takes the version requested in static state, loads that version's art over the next frames and
 * puts the request back to Normal. A guide walks through its steps on the shared overlay, holds
 * back the dialog queue while it plays and records in the save dictionary that it was read. Both
 * change only as frames pass, so the tests alternate calls with Frames or Settle.
 */
#include "settings_fixture.h"

#include "core/save/db_lifetime.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/guide/guide_overlay.h"
#include "ui/guide/user_helper.h"
#include "ui/settings/settings_ports.h"
#include "ui/transition/transition_cover.h"
#include "ui/transition/transition_versioning.h"

namespace zv::ui {
namespace {

using testing_support::SettingsWorld;
using V = TransitionVersioning::V;

// Sets are mixed on purpose: Clear borrows both backgrounds from the normal set, and Normal
// borrows its last piece from the clear set.
TEST(TransitionCover, EachVersionLoadsItsOwnArtOrTheSetItBorrows) {
    EXPECT_EQ(TransitionVersioning::ArtAddresses(V::Clear),
              (std::vector<std::string>{"transition/normal/bg", "transition/normal/bgover", "transition/clear/maskleft",
                                        "transition/clear/maskright", "transition/clear/label", "transition/clear/chip",
                                        "transition/clear/lazer"}));
    EXPECT_EQ(TransitionVersioning::ArtAddresses(V::Normal).back(), "transition/clear/lazer");
    EXPECT_EQ(TransitionVersioning::ArtAddresses(V::CV).front(), "transition/cv/bg");
}

struct CoverTest : ::testing::Test {
    SettingsWorld world;
    Object* cover = nullptr;
    TransitionVersioning* versioning = nullptr;
    // May be called again once the earlier cover is destroyed; both pointers then refer to the new
    // one.
    void Make() {
        cover = &world.GetWorld().CreateObject("Cover");
        {
            World::Batch batch(world.GetWorld());
            BuildTransitionCover(*cover);
        }
        versioning = cover->GetComponent<TransitionVersioning>();
    }
    // The request is static and outlives the world, so without this a failing test would hand its
    // version to the next test's cover.
    void TearDown() override { TransitionVersioning::version() = V::Normal; }
};

TEST_F(CoverTest, ACoverConsumesTheRequestedVersionOnce) {
    TransitionVersioning::version() = V::Failed;
    Make();
    world.Frames(3);
    ASSERT_EQ(versioning->Handles().size(), 7u);  // the failed set was asked for, whether or not its packs are here
    EXPECT_EQ(versioning->lightAdd->color, theme::kRed.WithAlpha(0.14f));
    EXPECT_EQ(TransitionVersioning::version(), V::Normal);
    world.GetWorld().Destroy(*cover);
    world.Frames(1);
    Make();
    world.Frames(3);
    EXPECT_EQ(versioning->lightAdd->color, theme::kPurple.WithAlpha(0.10f));  // the next cover is a normal one
}

TEST_F(CoverTest, WithoutASpecNothingLoadsAndTheRequestIsStillReset) {
    TransitionVersioning::version() = V::CV;
    Make();
    // Cleared between building and the first frame: the specs are read when the cover starts, not
    // while it is built, so this is early enough to leave it nothing to load.
    versioning->versionSpecs.clear();
    world.Frames(2);
    EXPECT_TRUE(versioning->Handles().empty());
    EXPECT_EQ(TransitionVersioning::version(), V::Normal);
}

TEST_F(CoverTest, ACoverDestroyedWhileItsArtLoadsPaintsNothingAndStillResets) {
    TransitionVersioning::version() = V::Clear;
    Make();
    // A Ref instead of a raw pointer, because it is tested after the cover is gone and must then
    // read as false.
    Ref<Image> mask = versioning->maskLeft;
    world.Frames(1);  // started: the loads are out
    world.GetWorld().Destroy(*cover);
    world.Frames(3);
    EXPECT_FALSE(mask);
    EXPECT_EQ(TransitionVersioning::version(), V::Normal);
}

TEST_F(CoverTest, AStoppedTimeScaleIsRestartedEveryTwoSecondsWhileTheCoverLives) {
    Make();
    world.Frames(2);
    world.GetWorld().MutableTime().timeScale = 0.0f;
    // Leaves as soon as the scale moves off zero; the limit of 150 frames only keeps a missing
    // restart from looping for ever.
    for (int i = 0; i < 150 && world.GetWorld().Time().timeScale == 0.0f; ++i) world.Frames(1);
    EXPECT_EQ(world.GetWorld().Time().timeScale, 1.0f);
    world.GetWorld().Destroy(*cover);
    world.Frames(1);
    world.GetWorld().MutableTime().timeScale = 0.0f;
    // Twice the limit used above, so a restart that had outlived its cover would have fired by
    // now.
    for (int i = 0; i < 300; ++i) world.Frames(1);
    EXPECT_EQ(world.GetWorld().Time().timeScale, 0.0f);
    world.GetWorld().MutableTime().timeScale = 1.0f;
}

// --- guides --------------------------------------------------------------------------------------------------

struct GuideTest : ::testing::Test {
    SettingsWorld world;
    UserHelperManager* overlay = nullptr;
    Dialogs* dialogs = nullptr;
    std::vector<Ref<RectTransform>> elements;
    int syncs = 0;

    void SetUp() override {
        TheSettingsPorts().startQuietSaveSync = [this] { ++syncs; };
        world.GetWorld().Scenes().Define("Dialogs", BuildDialogsScene);
        world.GetWorld().Scenes().Define("Screen", [this](Scene& scene) {
            World::Batch batch(scene.GetWorld());
            kit::Node canvas = kit::MakeCanvas(scene.CreateRoot("Screen"));
            // Offsets of -600, 0 and 600 with a width of 400 leave 200 units between neighbours,
            // so the highlighted areas of the elements are distinct.
            for (int i = 0; i < 3; ++i) {
                elements.emplace_back(&canvas.Add("E" + std::to_string(i),
                                                  kit::Box{.offset = {float(i) * 600 - 600, 0}, .size = {400, 200}})
                                           .Rect());
            }
            overlay = &BuildGuideOverlay(scene);
        });
        world.GetWorld().Scenes().Load("Dialogs", LoadMode::Single);
        world.Frames(1);
        // Added beside the dialogs scene instead of replacing it, since a playing guide locks that
        // scene's queue.
        world.GetWorld().Scenes().Load("Screen", LoadMode::Additive);
        world.Frames(2);
        dialogs = Dialogs::Instance();
        // Static, so it carries over from test to test; the forced-step test expects it to go from
        // 0 to 1.
        UserHelperScripter::CurrentForceGuideIndex = 0;
    }
    // The hook captures this fixture, so it must not stay in the shared ports after the fixture is
    // destroyed.
    void TearDown() override { TheSettingsPorts().startQuietSaveSync = nullptr; }

    // Builds a guide with one step per entry of forced, taking the three elements in turn and
    // starting over at the fourth. The read flag is cleared before any frame runs, so an autoStart
    // guide finds itself unread.
    UserHelperScripter& Guide(const std::string& key, std::vector<bool> forced, bool autoStart = false) {
        Object& object = overlay->GetWorld().CreateObject("Guide " + key, overlay->GetObject().GetScene());
        auto& guide = object.AddComponent<UserHelperScripter>();
        guide.manager = overlay;
        guide.helperKey = key;
        guide.autoStart = autoStart;
        for (size_t i = 0; i < forced.size(); ++i) {
            guide.scripts.push_back({"", elements[i % elements.size()], TextPosition::Bottom, forced[i], {}, {}});
        }
        DbLifetime::Service().Dict().SetInt(UserHelperScripter::kReadPrefix + key, 0);
        return guide;
    }
    void Settle() { world.Frames(30); }  // a fade takes a third of a second
    static int ReadFlag(const std::string& key) {
        return DbLifetime::Service().Dict().GetInt(UserHelperScripter::kReadPrefix + key, 0);
    }
};

TEST_F(GuideTest, AGuideRunsOnceHoldsDialogsAndMarksItselfReadAtItsEnd) {
    UserHelperScripter& guide = Guide("menu", {false, false}, true);
    int afterLast = 0;
    guide.scripts[1].afterThisToDo = [&] { ++afterLast; };
    world.Frames(1);
    ASSERT_TRUE(guide.isPlaying);
    EXPECT_EQ(dialogs->queue.reentrantLock, 1);
    bool shown = false;
    // Asked for while the guide holds the lock, so it has to wait. It may appear as the guide ends
    // or within the two frames after, which is why the test samples it once and then looks again.
    Dialogs::ConfirmNormally("t", "b", [] {});
    Settle();
    EXPECT_EQ(testing_support::TextOf(overlay->GetObject(), "Text1"), "[guide_menu_0]");
    EXPECT_FALSE(dialogs->confirm.root->ActiveSelf());  // the dialog waits for the guide

    guide.Next(false);  // a tap anywhere moves a plain step on
    EXPECT_EQ(guide.currentScriptItemIndex, 1);
    // A guide of plain steps counts as read only when its last step is passed: still 0 after the
    // first tap, 1 after the second. The flag and the single save sync come at once, before the
    // fade-out has finished.
    EXPECT_EQ(ReadFlag("menu"), 0);
    guide.Next(false);
    EXPECT_EQ(ReadFlag("menu"), 1);
    EXPECT_EQ(syncs, 1);
    guide.Next(false);  // fading out: a tap past the last step changes nothing
    Settle();
    EXPECT_FALSE(guide.isPlaying);
    // Still one, although a third tap arrived during the fade-out.
    EXPECT_EQ(afterLast, 1);
    EXPECT_FALSE(overlay->GetObject().ActiveSelf());
    EXPECT_EQ(dialogs->queue.reentrantLock, 0);
    shown = dialogs->confirm.root->ActiveSelf();
    world.Frames(2);
    EXPECT_TRUE(shown || dialogs->confirm.root->ActiveSelf());
    world.Frames(10);
    EXPECT_FALSE(guide.isPlaying);  // read: it does not start again
}

TEST_F(GuideTest, AForcedStepTakesOnlyTapsInsideAndMarksReadAtTheFirst) {
    UserHelperScripter& guide = Guide("select_force", {true, false});
    int forced = 0;
    guide.scripts[0].forceToDo = [&] { ++forced; };
    guide.StartScriptAt(0);
    world.Frames(1);
    guide.Next(true);  // during the fade-in: ignored
    EXPECT_EQ(forced, 0);
    Settle();
    // A tap outside a forced step neither advances it nor marks the guide read.
    guide.Next(false);
    EXPECT_EQ(guide.currentScriptItemIndex, 0);
    EXPECT_EQ(ReadFlag("select_force"), 0);
    // One tap inside does everything at once: it runs forceToDo, moves to step 1, raises the
    // static index and sets the read flag, even though a plain step is still to come.
    guide.Next(true);
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(ReadFlag("select_force"), 1);
    EXPECT_EQ(guide.currentScriptItemIndex, 1);
    EXPECT_EQ(UserHelperScripter::CurrentForceGuideIndex, 1);
}

TEST_F(GuideTest, ATapIsInsideWhenItLandsOnTheFrame) {
    UserHelperScripter& guide = Guide("nav", {true});
    int forced = 0;
    guide.scripts[0].forceToDo = [&] { ++forced; };
    guide.StartScriptAt(0);
    // Taps during the fade-in are ignored, so the frame must be fully shown before the position of
    // a tap can matter.
    Settle();
    const auto* canvas = overlay->GetObject().GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    glm::vec3 corners[4];
    overlay->highlighter->WorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 50) and (300,
    // 150) would give (200, 100). Here overlay->Next itself decides whether the point is inside,
    // where guide.Next is told.
    const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    overlay->Next({0.0f, 0.0f});  // the screen's corner is far from the frame
    EXPECT_EQ(forced, 0);
    overlay->Next(middle);
    EXPECT_EQ(forced, 1);
    // The frame stands 70 units larger than its element.
    glm::vec3 element[4];
    elements[0]->WorldCorners(element);
    EXPECT_GT(corners[2].x - corners[0].x, element[2].x - element[0].x);
}

TEST_F(GuideTest, AGuideStartedOverAnotherEndsTheOtherUnread) {
    UserHelperScripter& first = Guide("result", {false, false});
    UserHelperScripter& second = Guide("collection", {false});
    first.StartScriptAt(0);
    Settle();
    second.StartScriptAt(0);
    // The first guide ends within the call that starts the second, with no frame between, and
    // keeps its flag at 0 because its last step was never passed.
    EXPECT_FALSE(first.isPlaying);
    EXPECT_TRUE(second.isPlaying);
    EXPECT_EQ(ReadFlag("result"), 0);
    EXPECT_EQ(dialogs->queue.reentrantLock, 1);  // one overlay holds one count
    second.StartScriptAt(0);  // already playing: nothing changes
    EXPECT_EQ(second.currentScriptItemIndex, 0);
}

TEST(GuideText, SlotsScaleWithTheScreenAgainstTheReference) {
    EXPECT_FLOAT_EQ(UserHelperManager::TextScale(2560, 1440), 1.0f);
    EXPECT_FLOAT_EQ(UserHelperManager::TextScale(1280, 720), 0.5f);
    // The two ratios differ here: 2400 / 2560 = 0.9375 and 1080 / 1440 = 0.75. The larger one,
    // that of the width, is expected.
    EXPECT_FLOAT_EQ(UserHelperManager::TextScale(2400, 1080), 0.9375f);
}

}  // namespace
}  // namespace zv::ui
