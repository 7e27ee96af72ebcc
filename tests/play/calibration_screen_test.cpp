#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "play/calibration/offset_helper.h"
#include "play/calibration/offset_helper_layout.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

OffsetHelperController* FindController(World& world) {
    for (Object* root : world.Scenes().Active()->Roots())
        if (auto* c = root->GetComponent<OffsetHelperController>()) return c;
    return nullptr;
}

TEST(CalibrationScreen, TapsLateOnTheScreensOwnClockAreMeasuredFromTheScene) {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 320;
    options.height = 180;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    World& world = host->GetWorld();
    world.Scenes().Define("OffsetHelper", BuildOffsetHelper);
    OffsetHelperController::enterFromWhere = EnterFrom::Settings;
    world.Scenes().Load("Scenes/OffsetHelper");
    const double frame = 1.0 / 60.0;
    for (int i = 0; i < 5; ++i) host->Frame(frame);
    OffsetHelperController* controller = FindController(world);
    ASSERT_NE(controller, nullptr);
    // Past the opening; the video step's clock starts at its first reading.
    while (world.RealSeconds() < OffsetHelperController::kOpening + 0.01) host->Frame(frame);
    host->Frame(frame);
    host->Frame(frame);
    ASSERT_NE(controller->Logic(), nullptr);
    // Where the screen's own clock began.
    const double clockStart = world.RealSeconds() - controller->Logic()->CurrentTime();
    int accepted = 0;
    for (int loop = 1; loop <= 8; ++loop) {
        // Run up to 50 ms after this loop's beat, then tap stamped at this moment.
        const double due = clockStart + loop * OffsetCalibration::loopTime + OffsetCalibration::zeroTimePoint + 0.05;
        while (world.RealSeconds() + frame < due) host->Frame(frame);
        host->Frame(due - world.RealSeconds());
        host->Input().Inject({TouchPhase::Began, 100 + loop, 160.0f, 90.0f, world.RealSeconds()});
        host->Input().Inject({TouchPhase::Ended, 100 + loop, 160.0f, 90.0f, world.RealSeconds()});
        host->Frame(frame);
        accepted = static_cast<int>(controller->Logic()->StepRecords(0).size());
    }
    ASSERT_EQ(accepted, 8);
    for (double e : controller->Logic()->StepRecords(0)) EXPECT_NEAR(e, 0.05, 1e-6);
    // Through the next-step button into the audio step and on: the video offset is the taps' mean.
    controller->Save();
    controller->Save();
    EXPECT_NEAR(controller->Logic()->DrawOffset(), 0.05f, 1e-5f);
}

}  // namespace
}  // namespace zv
