/*
 * Checks how UIManager fades between panels and moves the camera, using an offscreen host whose
 * manual clock advances by exactly the time given to each Frame. Build loads a scene with three
 * panels and a configured move from panel 0 to panel 1. The opening move can be redirected by a
 * static override pair, which is read when the scene starts, so it must be set before loading.
 */
#include "ui/common/ui_manager.h"

#include "core/handover/screen_handover.h"
#include "engine/host/host.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"

#include <gtest/gtest.h>

namespace zv::ui {
namespace {

struct PanelsFixture : ::testing::Test {
    std::unique_ptr<Host> host;
    UIManager* manager = nullptr;
    std::vector<CanvasGroup*> groups;
    Camera* camera = nullptr;
    std::vector<std::pair<int, int>> reported;
    // Kept as a member so that the subscription lasts beyond Build.
    Connection listening;

    void Build() {
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        options.width = 64;
        options.height = 36;
        std::string error;
        host = Host::Create(options, error);
        ASSERT_TRUE(host) << error;
        host->GetWorld().Scenes().Define("Panels", [this](Scene& scene) {
            Object& root = scene.CreateRoot("Root");
            camera = &root.AddChild("Camera").AddComponent<Camera>();
            manager = &root.AddComponent<UIManager>();
            manager->theCamera = Ref<Camera>(camera);
            manager->transitionTime = 0.25f;
            manager->transitionMovementCurve = Ease::Linear;
            // The scene function runs at every load, and one test loads twice; without this,
            // groups[0] would still point at a panel of the previous scene.
            groups.clear();
            for (int i = 0; i < 3; ++i) {
                Object& panel = root.AddChild("Panel" + std::to_string(i));
                // Depths of 0, 100 and 200 make the camera's progress readable from its z: 40% of
                // the way from panel 0 to panel 1 is 40.
                panel.GetTransform().SetLocalPosition({0, 0, 100.0f * float(i)});
                panel.AddComponent<Canvas>().mode = CanvasMode::World;
                groups.push_back(&panel.AddComponent<CanvasGroup>());
                manager->registeredGroups.push_back(Ref<CanvasGroup>(groups.back()));
            }
            manager->TransitionFrom(groups[0]);
            manager->TransitionTo(groups[1]);
        });
        // Connected before the load so that the reports of the opening frames are counted too.
        listening = UIManager::OnTransition().Connect([this](int from, int to) { reported.emplace_back(from, to); });
        host->GetWorld().Scenes().Load("Panels");
    }
};

TEST_F(PanelsFixture, TheOpeningFadeWaitsFourFramesThenEndsExactlyOnALongFrame) {
    Build();
    for (int i = 0; i < 4; ++i) host->Frame(0.1);
    EXPECT_EQ(manager->Progress(), 0.0f);
    EXPECT_EQ(groups[0]->alpha, 1.0f);
    // Each waiting frame still reports the transition, although progress stays at 0.
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_FALSE(groups[2]->GetObject().ActiveSelf()) << "panels that take no part are hidden";
    host->Frame(0.1);
    // 0.1 s of a 0.25 s linear transition is 0.4.
    EXPECT_FLOAT_EQ(manager->Progress(), 0.4f);
    EXPECT_NEAR(camera->GetTransform().LocalPosition().z, 40.0f, 1e-3f);
    // Unclamped, progress would reach 0.4 + 0.3 / 0.25 = 1.6 and the camera z = 160; it has to
    // stop at 1 and 100.
    host->Frame(0.3);  // past the end in one frame
    EXPECT_FALSE(manager->IsTransitioning());
    EXPECT_EQ(groups[0]->alpha, 0.0f);
    EXPECT_EQ(groups[1]->alpha, 1.0f);
    EXPECT_FALSE(groups[0]->GetObject().ActiveSelf());
    EXPECT_NEAR(camera->GetTransform().LocalPosition().z, 100.0f, 1e-3f);
    EXPECT_EQ(reported.back(), (std::pair{0, 1}));

    // A later move advances from its first frame.
    manager->TransitionFrom(1);
    manager->TransitionTo(2);
    manager->IssueTransition();
    host->Frame(0.1);
    EXPECT_FLOAT_EQ(manager->Progress(), 0.4f);
}

TEST_F(PanelsFixture, AnOverridePairIsUsedOnceAndABadOneKeepsTheConfiguredEnds) {
    // The pair holds panel indices, previous then next, and replaces the configured 0 and 1 for
    // one start.
    handover::UIManager::startOverridePN = std::pair{2, 0};
    Build();
    host->Frame(0.1);
    EXPECT_EQ(manager->Previous(), groups[2]);
    EXPECT_EQ(manager->Next(), groups[0]);
    EXPECT_FALSE(handover::UIManager::startOverridePN);
    // Both indices lie outside 0 to 2, so the configured pair stands.
    handover::UIManager::startOverridePN = std::pair{7, -1};
    host->GetWorld().Scenes().Load("Panels");
    host->Frame(0.1);
    EXPECT_EQ(manager->Previous(), groups[0]);
    EXPECT_EQ(manager->Next(), groups[1]);
}

}  // namespace
}  // namespace zv::ui
