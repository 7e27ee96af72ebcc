// The pillarbox service, its side clock and the background fitter.
#include "base/clock.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets_fixture.h"
#include "ui/effects/pillarbox.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing_support::WidgetWorld;

TEST(EffectsPillarboxTest, ViewportsNarrowToACentred16By9AreaOnlyOnWiderLandscapeScreens) {
    const glm::vec4 full{0, 0, 1, 1};
    // 2340 x 1080: r = 1.21875, the area starts at 0.0897 and spans 0.8205.
    const auto wide = ui::PillarboxViewport(full, 2340, 1080);
    ASSERT_TRUE(wide);
    EXPECT_NEAR(wide->x, 0.0897f, 1e-4f);
    EXPECT_NEAR(wide->z, 0.8205f, 1e-4f);
    EXPECT_FLOAT_EQ(wide->y, 0.0f);
    EXPECT_FLOAT_EQ(wide->w, 1.0f);
    EXPECT_FALSE(ui::PillarboxViewport(full, 1920, 1080));
    EXPECT_FALSE(ui::PillarboxViewport(full, 1440, 1080));  // 4:3 is not letterboxed
    // Upright: the full width, the height as it was.
    const auto upright = ui::PillarboxViewport({0.2f, 0.1f, 0.5f, 0.7f}, 1080, 2340);
    ASSERT_TRUE(upright);
    EXPECT_EQ(*upright, glm::vec4(0.0f, 0.1f, 1.0f, 0.7f));
    EXPECT_TRUE(ui::IsWiderThanReference(2340, 1080));
    EXPECT_FALSE(ui::IsWiderThanReference(1920, 1080));
    EXPECT_NEAR(ui::GamePlayBGConeSizeFitter::ScaleX(2000, 1000), 0.8889f, 1e-4f);
    EXPECT_NEAR(ui::GamePlayBGConeSizeFitter::ScaleX(1440, 1080), 1.3333f, 1e-4f);
}

TEST(EffectsPillarboxTest, TheServiceNarrowsEveryCameraButMarkedOnesAndShowsTheSideCanvasOnWideScreens) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide);
        WidgetWorld w;
        w.host->SetScreenSize(wide ? 2340 : 1920, 1080);
        World& world = w.GetWorld();
        Scene& scene = world.Scenes().EnsureActive();
        ui::CameraResolution& service = ui::BuildPillarbox(scene);
        Object& side = service.extraInfoCanvas->GetObject();
        auto& plain = world.CreateObject("Plain").AddComponent<Camera>();
        Object& blockedObject = world.CreateObject("Blocked");
        auto& blocked = blockedObject.AddComponent<Camera>();
        blockedObject.AddComponent<ui::CameraResizeBlocking>();
        w.Frame();
        // The service's own hook runs before each camera culls; without a device it is called as the renderer would.
        world.Service<RenderSystem>().beforeCull.Emit(plain);
        world.Service<RenderSystem>().beforeCull.Emit(blocked);
        EXPECT_EQ(side.ActiveSelf(), wide);
        EXPECT_NEAR(plain.viewport.z, wide ? 0.8205f : 1.0f, 1e-4f);
        EXPECT_EQ(blocked.viewport, glm::vec4(0, 0, 1, 1));
        // A later copy of the service takes itself away.
        Object& copy = world.CreateObject("Copy");
        copy.AddComponent<ui::CameraResolution>();
        EXPECT_TRUE(copy.Destroyed());
        EXPECT_EQ(ui::CameraResolution::Instance(), &service);
        // The builder of a scene built again finds the standing service.
        EXPECT_EQ(&ui::BuildPillarbox(scene), &service);
        world.Destroy(service.GetObject());
        EXPECT_EQ(ui::CameraResolution::Instance(), nullptr);
    }
}

TEST(EffectsPillarboxTest, TheSideClockShowsHoursAndMinutesAndWritesOnlyWhenTheMinuteChanges) {
    EXPECT_EQ(ui::ExtraInfo::Format(9, 5), "09:05");
    EXPECT_EQ(ui::ExtraInfo::Format(23, 59), "23:59");
    WidgetWorld w;
    auto calendar = std::make_shared<ManualCalendar>((9 * 3600 + 5 * 60 + 30) * 1000LL, 0);
    w.GetWorld().SetService<Calendar>(calendar);
    Object& object = w.canvas->AddChild("Clock");
    auto& label = object.AddComponent<Label>();
    auto& clock = object.AddComponent<ui::ExtraInfo>();
    clock.time = &label;
    w.Frame();
    EXPECT_EQ(label.Text(), "09:05");
    label.SetText("touched");
    calendar->Advance(20 * 1000);  // still 09:05
    w.Frame();
    EXPECT_EQ(label.Text(), "touched");
    calendar->Set(((23 * 60 + 59) * 60) * 1000LL);
    w.Frame();
    EXPECT_EQ(label.Text(), "23:59");
    // The zone offset in force applies: two hours east of UTC.
    calendar->SetOffset(2 * 3600);
    calendar->Set((7 * 3600) * 1000LL);
    w.Frame();
    EXPECT_EQ(label.Text(), "09:00");
}

}  // namespace
}  // namespace zv
