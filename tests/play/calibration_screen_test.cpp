/*
 * Drives the whole calibration screen on an offscreen host with injected touches, from loading the
 * scene to the stored preferences. Time moves only by the lengths given to Frame, so a tap can be
 * placed at an exact instant. TapLoops supplies the late taps of a measuring step, and Press then
 * uses the save button to go on. The order is fixed: video taps, save, audio taps, save, and a
 * last save. After that both preferences must hold the measured lateness.
 */
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/rect_transform.h"
#include "play/calibration/offset_helper.h"
#include "play/calibration/offset_helper_layout.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace zv {
namespace {

// Looks only at the root objects of the active scene, not at their children, and gives null when
// none of them carries the controller.
OffsetHelperController* FindController(World& world) {
    for (Object* root : world.Scenes().Active()->Roots())
        if (auto* c = root->GetComponent<OffsetHelperController>()) return c;
    return nullptr;
}

// Presses a button of the overlay canvas with a finger at its centre.
void Press(Host& host, const Button& button, int id) {
    const auto* rect = button.GetObject().GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the button.
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const double now = host.GetWorld().RealSeconds();
    host.Input().Inject({TouchPhase::Began, id, centre.x, centre.y, now});
    host.Input().Inject({TouchPhase::Ended, id, centre.x, centre.y, now + 0.02});
    // The extra frames deliver the press and the release, whose stamp lies 0.02 seconds ahead, and
    // let the click take effect before the caller looks.
    for (int i = 0; i < 3; ++i) host.Frame(1.0 / 60.0);
}

// Taps once in each of `loops` loops, `late` seconds after the beat by the screen's own clock; returns the
// records the step took.
std::vector<double> TapLoops(Host& host, OffsetHelperController& controller, int step, double late, int loops) {
    World& world = host.GetWorld();
    const double frame = 1.0 / 60.0;
    const double loop = OffsetCalibration::loopTime;
    for (int n = 0; n < loops; ++n) {
        // Where the screen's clock began, taken afresh each loop: the audio step's clock is the track's.
        const double clockNow = controller.Logic()->CurrentTime();
        // The world time at which the step's clock read zero. Adding a moment of that clock to it
        // gives the world time to aim for.
        const double began = world.RealSeconds() - clockNow;
        double beat = std::floor(clockNow / loop) * loop + OffsetCalibration::zeroTimePoint + late;
        // A beat that is past or nearly due is skipped for the next one. With a loop of 2 seconds,
        // a beat at 1.5 and a lateness of 0.05, a clock of 1.6 gives 1.55, so the tap goes to
        // 3.55.
        if (beat <= clockNow + 2 * frame) beat += loop;
        const double due = began + beat;
        while (world.RealSeconds() + frame < due) host.Frame(frame);
        // A shorter last frame covers just the remainder, so the world clock stands on the due
        // moment when the tap is stamped.
        host.Frame(due - world.RealSeconds());
        // The finger numbers start at 100 for step 0 and at 150 for step 1, so they never meet
        // each other or the 60 to 62 of the button presses.
        host.Input().Inject({TouchPhase::Began, 100 + step * 50 + n, 160.0f, 90.0f, world.RealSeconds()});
        host.Input().Inject({TouchPhase::Ended, 100 + step * 50 + n, 160.0f, 90.0f, world.RealSeconds()});
        host.Frame(frame);
    }
    return controller.Logic()->StepRecords(step);
}

TEST(CalibrationScreen, TapsLateOnTheScreensOwnClockStoreBothOffsetsThroughTheButtons) {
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
    world.Scenes().Define("Menu", [](Scene&) {});
    OffsetHelperController::enterFromWhere = EnterFrom::Settings;
    // The old values differ from the expected ones, so the final checks can only pass if both were
    // overwritten.
    world.Service<Preferences>().SetFloat("global_draw_ofs", 0.3f);
    world.Service<Preferences>().SetFloat("global_ofs_set_v3", -0.2f);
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
    EXPECT_FALSE(controller->saveButton->Interactable());  // no taps yet

    const std::vector<double> video = TapLoops(*host, *controller, 0, 0.05, 8);
    ASSERT_EQ(video.size(), 8u);
    for (double e : video) EXPECT_NEAR(e, 0.05, 1e-6);
    ASSERT_TRUE(controller->saveButton->Interactable());
    Press(*host, *controller->saveButton, 60);
    ASSERT_EQ(controller->Logic()->CurrentStep(), 1);
    // The audio step has no records yet: its button waits for them.
    EXPECT_FALSE(controller->saveButton->Interactable());
    // Into the metronome's own time, past its lead-in.
    for (int i = 0; i < 150; ++i) host->Frame(frame);

    const std::vector<double> audio = TapLoops(*host, *controller, 1, 0.08, 8);
    ASSERT_EQ(audio.size(), 8u);
    // The tolerance is wider than in the video step, and the same 1e-3 is carried through to the
    // sound offset and its preference.
    for (double e : audio) EXPECT_NEAR(e, 0.08, 1e-3);
    ASSERT_TRUE(controller->saveButton->Interactable());
    Press(*host, *controller->saveButton, 61);
    ASSERT_EQ(controller->Logic()->CurrentStep(), 2);
    EXPECT_NEAR(controller->Logic()->DrawOffset(), 0.05f, 1e-5f);
    EXPECT_NEAR(controller->Logic()->SoundOffset(), 0.08f, 1e-3f);
    // The first two presses only move from step to step. This third one, made in the check step,
    // ends the calibration.
    Press(*host, *controller->saveButton, 62);
    for (int i = 0; i < 5; ++i) host->Frame(frame);
    EXPECT_NEAR(world.Service<Preferences>().GetFloat("global_draw_ofs", 0.0f), 0.05f, 1e-5f);
    EXPECT_NEAR(world.Service<Preferences>().GetFloat("global_ofs_set_v3", 0.0f), 0.08f, 1e-3f);
}

}  // namespace
}  // namespace zv
