// Camera and render control: silencing other scenes, the tilt-swayed camera, segment crossings and the reduced
// resolution of a layer.
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/render/mesh.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets_fixture.h"
#include "ui/effects/render_control.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing_support::WidgetWorld;

TEST(EffectsRenderControlTest, SegmentsMeetAtTheirCrossingAndTouchingEndsCount) {
    struct Case {
        glm::vec2 p1, p2, p3, p4;
        bool meets;
        glm::vec2 at;
    };
    // In the first case the upright segment at x 0.5 passes y 1, so they meet at (0.5, 1). In the
    // last the lines would cross at (0.5, 0.5), but the first segment ends at 0.4, so there is no
    // meeting.
    for (const Case& c : {Case{{0.5f, 0.5f}, {0.5f, 2}, {0, 1}, {1, 1}, true, {0.5f, 1}},
                          Case{{0, 0}, {1, 1}, {0, 1}, {1, 0}, true, {0.5f, 0.5f}},
                          Case{{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, {0, 0}},     // collinear
                          Case{{0, 0}, {1, 0}, {1, 0}, {1, 5}, true, {1, 0}},      // an end touches
                          Case{{0, 0}, {0.4f, 0.4f}, {0, 1}, {1, 0}, false, {0, 0}}}) {
        // Starts at a value that no case expects, which shows that the point is written on a miss
        // too, as zero.
        glm::vec2 at{9, 9};
        EXPECT_EQ(ui::ProjectionLocator::LineSegmentsIntersection(c.p1, c.p2, c.p3, c.p4, at), c.meets);
        EXPECT_NEAR(at.x, c.at.x, 1e-6f);
        EXPECT_NEAR(at.y, c.at.y, 1e-6f);
    }
    EXPECT_EQ(ui::MultiResolutionKit::ReducedSize({2400, 1080}, {2, 3}), glm::ivec2(1600, 720));
    // 1001 * 2 / 3 gives 667, while dividing first would give 333 * 2 = 666. The remainder is
    // dropped: 14 / 3 becomes 4.
    EXPECT_EQ(ui::MultiResolutionKit::ReducedSize({1001, 7}, {2, 3}), glm::ivec2(667, 4));  // multiply, then divide
}

TEST(EffectsRenderControlTest, MutingSilencesTheOtherScenesAndRecoverPutsBackWhatWasRecorded) {
    WidgetWorld w;
    World& world = w.GetWorld();
    SceneManager& scenes = world.Scenes();
    scenes.Define("Game", [](Scene& scene) {
        scene.CreateRoot("Main").AddComponent<Camera>().cullingMask = 0x0f;
        scene.CreateRoot("Extra").AddComponent<Camera>().cullingMask = 0xf0;
        scene.CreateRoot("Hud").AddComponent<Canvas>();
        // Already disabled before the mute, so recovering must not switch it on.
        Object& off = scene.CreateRoot("Off");
        off.AddComponent<Canvas>().SetEnabled(false);
        // Only roots are looked at.
        scene.CreateRoot("Holder").AddChild("Deep").AddComponent<Camera>().cullingMask = 0x3;
    });
    // The muter lives in a scene of its own because it silences the scenes other than the one it
    // belongs to. The additive load keeps the game scene beside it.
    scenes.Define("Overlay", [](Scene& scene) { scene.CreateRoot("Muter").AddComponent<ui::MuteRenderers>(); });
    scenes.Load("Game");
    scenes.Load("Overlay", LoadMode::Additive);
    w.Frame();
    Scene* game = scenes.Find("Game");
    ASSERT_TRUE(game);
    auto* main = game->FindRoot("Main")->GetComponent<Camera>();
    auto* extra = game->FindRoot("Extra")->GetComponent<Camera>();
    auto* deep = game->FindRoot("Holder")->Find("Deep")->GetComponent<Camera>();
    auto* hud = game->FindRoot("Hud")->GetComponent<Canvas>();
    auto* off = game->FindRoot("Off")->GetComponent<Canvas>();
    auto* muter = scenes.Find("Overlay")->FindRoot("Muter")->GetComponent<ui::MuteRenderers>();
    ASSERT_EQ(ui::FindMainCamera(world), main);

    muter->Mute();
    EXPECT_EQ(main->cullingMask, 0u);
    EXPECT_EQ(extra->cullingMask, 0u);
    EXPECT_EQ(deep->cullingMask, 0x3u);
    EXPECT_FALSE(hud->Enabled());
    EXPECT_EQ(muter->logCanvas.size(), 1u);  // the disabled canvas is not recorded
    // A second mute records the muted masks: recovering in order ends with the cameras muted.
    muter->Mute();
    // The records are replayed oldest first: Main gets 0x0f from the first mute and then 0 from
    // the second. The Hud canvas was already off at the second mute and so was recorded once, as
    // enabled, and comes back on.
    muter->Recover();
    EXPECT_EQ(main->cullingMask, 0u);
    EXPECT_EQ(extra->cullingMask, 0u);
    EXPECT_TRUE(hud->Enabled());
    EXPECT_FALSE(off->Enabled());
    // Empties the records so that the next recover replays only the mute that follows. The mask
    // has to be set by hand because the recover above left it at 0.
    muter->ClearLog();
    main->cullingMask = 0x0f;
    muter->Mute();
    // The muter still holds a record for this camera, so recovering has to notice that its target
    // no longer exists. The local pointer must not be used from here on.
    world.Destroy(extra->GetObject());  // gone in the meantime: skipped
    muter->Recover();
    EXPECT_EQ(main->cullingMask, 0x0fu);
    muter->Recover();  // the records stay: the same values again
    EXPECT_EQ(main->cullingMask, 0x0fu);
}

// A reading of 0.5 aims at 1.5, three times as much. Each frame closes a tenth of the remaining
// gap, so after n frames the value is 1.5 * (1 - 0.9^n), about 1.35 after 22. The tolerance of
// 0.02 leaves room for one frame more or less.
TEST(EffectsRenderControlTest, TheTiltCameraSmoothsAndClampsTheReading) {
    WidgetWorld w;
    Object& rig = w.GetWorld().CreateObject("Rig");
    rig.AddComponent<Camera>();
    rig.GetTransform().SetLocalPosition({0, 0, -7});
    auto& sway = rig.AddComponent<ui::GeometerCameraController>();
    w.GetWorld().Service<ui::DeviceTilt>().acceleration = {0.5f, 0.0f, -1.0f};
    w.Frame();  // starts
    for (int i = 0; i < 22; ++i) w.Frame();
    EXPECT_NEAR(sway.aggreg.x, 1.5f * (1.0f - std::pow(0.9f, float(22))), 0.02f);
    EXPECT_GT(sway.aggreg.x, 0.9f * 1.5f - 0.05f);
    for (int i = 0; i < 200; ++i) w.Frame();
    EXPECT_NEAR(sway.aggreg.x, 1.5f, 1e-3f);
    EXPECT_NEAR(rig.GetTransform().LocalPosition().x, 1.5f, 1e-3f);
    // The sway moves the camera sideways and up or down only; its distance stays as placed.
    EXPECT_FLOAT_EQ(rig.GetTransform().LocalPosition().z, -7.0f);
    // A reading past the clip is held at the clip.
    w.GetWorld().Service<ui::DeviceTilt>().acceleration = {-3.0f, 2.0f, 0.0f};
    // Three times -3 and 2 would be -9 and 6, so both axes end at the limit of 1.875, each with
    // its own sign.
    for (int i = 0; i < 300; ++i) w.Frame();
    EXPECT_NEAR(rig.GetTransform().LocalPosition().x, -1.875f, 1e-4f);
    EXPECT_NEAR(rig.GetTransform().LocalPosition().y, 1.875f, 1e-4f);
}

TEST(EffectsRenderControlTest, TheReducedLayerMovesToAnAuxiliaryCameraAndOnlyItsOwnCanvasesFollow) {
    WidgetWorld w;
    World& world = w.GetWorld();
    Object& eye = world.CreateObject("Eye");
    auto& victim = eye.AddComponent<Camera>();
    victim.depth = 3.0f;
    // Deliberately not the full screen, so that the copied viewport and the picture coordinates
    // derived from it can be told apart from defaults.
    victim.viewport = {0.1f, 0.0f, 0.8f, 1.0f};
    auto& other = world.CreateObject("Other").AddComponent<Camera>();
    Object& paste = world.CreateObject("Paste");
    auto& pasteCanvas = paste.AddComponent<Canvas>();
    pasteCanvas.mode = CanvasMode::ScreenCamera;
    pasteCanvas.worldCamera = &victim;
    Object& image = paste.AddChild("Image");
    image.AddComponent<RectTransform>();
    auto& pasting = image.AddComponent<RawImage>();
    // Starts disabled, so the later check proves that the kit switches it on.
    pasting.SetEnabled(false);
    // Builds the canvases that the kit has to sort. Against the first, each of the others differs
    // in one thing: being inactive, drawing for another camera, or lying on another layer. Only
    // the last two must keep their camera.
    auto makeCanvas = [&](const char* name, int layer, Camera& camera, bool active) -> Canvas& {
        Object& object = world.CreateObject(name);
        object.SetLayer(layer);
        auto& canvas = object.AddComponent<Canvas>();
        canvas.mode = CanvasMode::ScreenCamera;
        canvas.worldCamera = &camera;
        object.SetActive(active);
        return canvas;
    };
    Canvas& mine = makeCanvas("Mine", 12, victim, true);
    Canvas& asleep = makeCanvas("Asleep", 12, victim, false);
    Canvas& elsewhere = makeCanvas("Elsewhere", 12, other, true);
    Canvas& otherLayer = makeCanvas("OtherLayer", 3, victim, true);
    auto& kit = world.CreateObject("Kit").AddComponent<ui::MultiResolutionKit>();
    kit.pasting = &pasting;
    w.Frame();
    ASSERT_TRUE(kit.target);
    EXPECT_EQ(victim.cullingMask & (1u << 12), 0u);
    EXPECT_EQ(mine.worldCamera.TryGet(), kit.target.TryGet());
    EXPECT_EQ(asleep.worldCamera.TryGet(), kit.target.TryGet());  // inactive ones too
    EXPECT_EQ(elsewhere.worldCamera.TryGet(), &other);
    EXPECT_EQ(otherLayer.worldCamera.TryGet(), &victim);
    EXPECT_TRUE(pasting.Enabled());
    EXPECT_EQ(kit.target->GetObject().Parent(), &eye);
    // The settings below are compared after one more frame, when the auxiliary camera has taken
    // them over from the camera it serves. Its depth is one lower, 3 - 1 = 2.
    w.Frame();
    EXPECT_EQ(kit.target->cullingMask, 1u << 12);
    EXPECT_FLOAT_EQ(kit.target->depth, 2.0f);
    EXPECT_EQ(kit.target->viewport, victim.viewport);
    EXPECT_NEAR(pasting.uvRect.x, 0.1f, 1e-6f);
    // The rectangle holds two corners and not a corner and a size: the right edge is 0.1 + 0.8 =
    // 0.9 and the top 0 + 1 = 1.
    EXPECT_NEAR(pasting.uvRect.z, 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(pasting.uvRect.w, 1.0f);
}

TEST(EffectsRenderControlTest, TheLocatorPinsItsElementWhereTheLineFollowedBackwardsLeavesTheView) {
    WidgetWorld w(false, 1600, 900);
    World& world = w.GetWorld();
    auto& camera = world.CreateObject("Eye").AddComponent<Camera>();
    Object& lineObject = world.CreateObject("Line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    // Straight ahead, then to the right: followed backwards from its last point it runs off to the left.
    line.points = {{0, 0, 10}, {2, 0, 10}};
    Object& marker = WidgetWorld::Box(*w.canvas, "Marker", {0, 0}, {10, 10});
    auto& locator = marker.AddComponent<ui::ProjectionLocator>();
    locator.projector = &camera;
    locator.targetRenderer = &line;
    w.Frames(3);
    auto* rect = marker.GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchorMin, glm::vec2(0.5f, 0.5f));  // the routine waits five frames
    // Seven frames in all, enough for the wait to end and the position to be set. The line runs
    // level through the middle of the view, so it leaves at the left edge, x 0, at half the
    // height. Equal anchors pin the element to that point instead of stretching it.
    w.Frames(4);
    EXPECT_NEAR(rect->anchorMin.x, 0.0f, 1e-5f);
    EXPECT_NEAR(rect->anchorMin.y, 0.5f, 1e-4f);
    EXPECT_EQ(rect->anchorMin, rect->anchorMax);
}

}  // namespace
}  // namespace zv
