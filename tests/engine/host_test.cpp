/*
 * Runs the engine's host without a visible window and checks what it draws, how it answers frame
 * captures and how touches reach widgets; the InputTest cases use the input system alone. A host
 * test builds objects in the world, calls Frame with a length in seconds, and then reads pixels,
 * counters or callbacks. The clock is manual, so time moves by the lengths passed to Frame and
 * results don't depend on the machine's speed. Touches are injected with their own timestamps
 * before the frame that should handle them.
 */
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/display_settings.h"
#include "engine/render/frame_capture.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

#include <gtest/gtest.h>

#include <thread>

namespace zv {
namespace {

std::unique_ptr<Host> MakeHost(int width = 320, int height = 180) {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = width;
    options.height = height;
    std::string error;
    auto host = Host::Create(options, error);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // The callers therefore check the pointer again before using it.
    EXPECT_TRUE(host) << error;
    return host;
}

// Position and size are in canvas units, with {0, 0} at the centre. On a 320 x 180 target one
// pixel is 8 units, so a size of {1280, 720} covers 160 x 90 pixels.
Object& AddBox(Object& parent, const char* name, glm::vec2 position, glm::vec2 size, Color color) {
    Object& box = parent.AddChild(name);
    auto& rect = box.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    box.AddComponent<Image>().color = color;
    return box;
}

TEST(HostTest, CanvasDrawsImagesScaledFromTheReferenceResolution) {
    auto host = MakeHost(320, 180);
    ASSERT_TRUE(host);
    World& world = host->GetWorld();
    Object& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    // A quarter-screen red box in the middle of the 2560 x 1440 canvas.
    AddBox(root, "red", {0, 0}, {1280, 720}, Color::Hex("#FF0000"));
    host->Frame(1.0 / 60);
    auto pixels = host->Device()->ReadPixels(0, 0, 320, 180);
    // Four bytes a pixel, red first, in rows of 320: pixel (160, 90) starts at (90 * 320 + 160) *
    // 4 = 115840.
    auto at = [&](int x, int y) { return pixels[(size_t(y) * 320 + size_t(x)) * 4]; };
    EXPECT_EQ(at(160, 90), 255);  // centre is red
    // The box covers x 80 to 240 and y 45 to 135, so this point lies well outside it.
    EXPECT_LT(at(10, 10), 40);    // corner is the ink background
    EXPECT_EQ(world.Service<RenderSystem>().LastDrawCalls(), 1);
}

TEST(HostTest, ManyImagesOverOneTextureBatchIntoFewDrawCalls) {
    auto host = MakeHost(320, 180);
    ASSERT_TRUE(host);
    World& world = host->GetWorld();
    Object& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        // Lays out 20 columns and 10 rows at a pitch of 100, so the 90-unit boxes don't overlap.
        // The three tints make sure that a change of colour alone doesn't split a batch.
        AddBox(root, "box", {float(i % 20) * 100 - 1000, float(i / 20) * 100 - 500}, {90, 90},
               Color{float(i % 3) / 2, 0.5f, 1, 1});
    }
    host->Frame(1.0 / 60);
    EXPECT_LE(world.Service<RenderSystem>().LastDrawCalls(), 10);
}

TEST(HostTest, CamerasRenderAtTheChosenResolutionWithMultisamplingUnderTheOverlays) {
    auto host = MakeHost(320, 180);
    ASSERT_TRUE(host);
    World& world = host->GetWorld();
    auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.backgroundColor = Color::Hex("#00FF00");
    DisplaySettings& display = world.Service<DisplaySettings>();
    display.resolution = glm::ivec2(160, 90);
    display.antiAliasing = 4;
    Object& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    // Comes to 32 x 18 pixels around the centre, which covers (160, 90) and leaves (10, 10) to the
    // camera.
    AddBox(root, "red", {0, 0}, {256, 144}, Color::Hex("#FF0000"));  // a tenth of the screen, in the middle
    host->Frame(1.0 / 60);
    auto pixels = host->Device()->ReadPixels(0, 0, 320, 180);
    // One byte past red is green, so the two lambdas tell the camera's clear from the overlay.
    auto green = [&](int x, int y) { return pixels[(size_t(y) * 320 + size_t(x)) * 4 + 1]; };
    auto red = [&](int x, int y) { return pixels[(size_t(y) * 320 + size_t(x)) * 4]; };
    EXPECT_EQ(green(10, 10), 255);  // the camera's clear, scaled up from 160 x 90
    EXPECT_EQ(red(160, 90), 255);   // the overlay on top, at the window's own size
}

class Clicks : public Component {};

TEST(HostTest, AFrameCaptureGetsTheFrameJustDrawnOnceAndNoneWhereNothingIsDrawn) {
    auto host = MakeHost(320, 180);
    ASSERT_TRUE(host);
    World& world = host->GetWorld();
    Object& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    AddBox(root, "red", {0, 0}, {1280, 720}, Color::Hex("#FF0000"));
    std::vector<std::optional<CapturedFrame>> answers;
    // The callback gets an empty optional when there is no picture, so the answers are stored as
    // optionals to tell "answered with nothing" from "not answered".
    world.Service<FrameCapture>().Request([&answers](std::optional<CapturedFrame> frame) { answers.push_back(std::move(frame)); });
    host->Frame(1.0 / 60);
    // The answer has arrived by the time Frame returns; the test doesn't wait or pump anything
    // else.
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->width, 320);
    EXPECT_EQ(answers[0]->height, 180);
    ASSERT_EQ(answers[0]->pixels.size(), size_t(320 * 180 * 4));
    EXPECT_EQ(answers[0]->pixels[(size_t(90) * 320 + 160) * 4], 255) << "the centre is the red box";
    EXPECT_LT(answers[0]->pixels[(size_t(10) * 320 + 10) * 4], 40);
    host->Frame(1.0 / 60);
    EXPECT_EQ(answers.size(), 1u) << "a request is answered once";

    HostOptions options;
    // With graphics off nothing is drawn, yet the request must still be answered, or a caller
    // waiting for its callback would never go on.
    options.graphics = false;
    options.manualClock = true;
    std::string error;
    auto blind = Host::Create(options, error);
    ASSERT_TRUE(blind) << error;
    blind->GetWorld().Service<FrameCapture>().Request(
        [&answers](std::optional<CapturedFrame> frame) { answers.push_back(std::move(frame)); });
    blind->Frame(1.0 / 60);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1]);
}

TEST(HostTest, TapOnButtonClicksAndTouchKeepsItsStampThroughALongFrame) {
    auto host = MakeHost(320, 180);
    ASSERT_TRUE(host);
    World& world = host->GetWorld();
    Object& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    // 800 x 400 units are 100 x 50 pixels here, x 110 to 210 and y 65 to 115. Touches are given in
    // window pixels, so (160, 90) hits and (5, 5) and (300, 170) miss.
    Object& box = AddBox(root, "button", {0, 0}, {800, 400}, kWhite);
    auto& button = box.AddComponent<Button>();
    int clicks = 0;
    auto connection = button.onClick.Connect([&] { ++clicks; });
    std::vector<double> stamps;
    auto raw = world.Service<EventSystem>().rawTouch.Connect([&](const TouchEvent& e) { stamps.push_back(e.time); });
    host->Frame(1.0 / 60);

    // The touch happens 20 ms into a frame that lasts 100 ms; its stamp stays 20 ms in.
    const double start = host->Manual()->Seconds();
    host->Input().Inject({TouchPhase::Began, 1, 160, 90, start + 0.020});
    // The finger lifts one pixel from where it landed, and this small shift must still count as a
    // click.
    host->Input().Inject({TouchPhase::Ended, 1, 161, 90, start + 0.030});
    host->Frame(0.100);
    EXPECT_EQ(clicks, 1);
    // The raw signal reports the press and the release, each with the time it was injected with,
    // not the frame's time.
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_DOUBLE_EQ(stamps[0], start + 0.020);

    // A tap that misses does nothing; a drag away from the button is no click.
    host->Input().Inject({TouchPhase::Began, 2, 5, 5, start + 0.2});
    host->Input().Inject({TouchPhase::Ended, 2, 5, 5, start + 0.21});
    host->Input().Inject({TouchPhase::Began, 3, 160, 90, start + 0.3});
    host->Input().Inject({TouchPhase::Moved, 3, 300, 170, start + 0.31});
    host->Input().Inject({TouchPhase::Ended, 3, 300, 170, start + 0.32});
    host->Frame(0.016);
    EXPECT_EQ(clicks, 1);
}

// Both buttons cover the same area, so only the canvases' order decides. With equal orders the
// canvas created later wins the tap.
TEST(HostTest, OfTwoCanvasesInOneOrderTheOneDrawnOnTopTakesTheTap) {
    auto host = MakeHost(320, 180);
    ASSERT_TRUE(host);
    World& world = host->GetWorld();
    Object& under = world.CreateObject("Under");
    under.AddComponent<Canvas>();
    Object& below = AddBox(under, "below", {0, 0}, {800, 400}, kWhite);
    Object& over = world.CreateObject("Over");  // a screen opened over another, as the settings over the menu
    over.AddComponent<Canvas>();
    Object& above = AddBox(over, "above", {0, 0}, {800, 400}, kWhite);
    host->Frame(1.0 / 60);
    EXPECT_EQ(world.Service<EventSystem>().Hit({160, 90}), &above);
    // A higher order still wins whatever came first.
    under.GetComponent<Canvas>()->sortOrder = 1;
    // No frame runs between the change of order and this call, so Hit must use the current
    // `sortOrder` rather than one remembered from the last frame.
    EXPECT_EQ(world.Service<EventSystem>().Hit({160, 90}), &below);
}

TEST(InputTest, FingersGetFreshIdsAndFocusLossCancelsThem) {
    InputSystem input;
    InputChannel channel = input.OpenChannel();
    input.FingerDown(7, 1, 10, 10, 1.0);
    input.FingerUp(7, 1, 10, 10, 1.1);
    input.FingerDown(7, 1, 20, 20, 1.2);  // same device and finger, new touch
    input.FingerDown(-1, 0, 30, 30, 1.3);
    // Two fingers are still down here, the second touch of finger 1 on device 7 and the one on
    // device -1, so two cancels follow the four earlier events.
    input.CancelAll(1.4);
    std::vector<TouchEvent> events;
    channel.Drain(events);
    ASSERT_EQ(events.size(), 6u);
    // An id belongs to a touch, not to a finger, so a listener can't mistake a new press for the
    // continuation of an old one.
    EXPECT_NE(events[0].id, events[2].id);
    EXPECT_EQ(events[4].phase, TouchPhase::Canceled);
    EXPECT_EQ(events[5].phase, TouchPhase::Canceled);
    EXPECT_EQ(input.FingersDown(), 0u);
    // Draining up to a time leaves later events waiting.
    input.FingerDown(1, 1, 0, 0, 5.0);
    input.FingerDown(1, 2, 0, 0, 6.0);
    events.clear();
    // With a limit of 5.5 the event at 5.0 comes out and the one at 6.0 stays queued for the next
    // Drain.
    EXPECT_EQ(channel.Drain(events, 5.5), 1u);
    EXPECT_EQ(channel.Drain(events), 1u);
}

TEST(InputTest, OnlyChannelsThatAskSeeTheOtherMouseButtonsAndTheHover) {
    InputSystem input;
    InputChannel plain = input.OpenChannel();
    // `true` asks for the extra events; the channel opened without it sees primary touches only.
    InputChannel extras = input.OpenChannel(true);
    input.FingerDown(-1, 1, 10, 10, 1.0, 1);  // the secondary button
    input.FingerMove(-1, 1, 12, 10, 1.1);
    // Neither the move nor the release names a button, yet the release must report button 1, so
    // the system has to remember it from the press.
    input.FingerUp(-1, 1, 12, 10, 1.2);
    input.PointerHover(40, 40, 1.3);
    input.FingerDown(-1, 0, 40, 40, 1.4, 0);  // the primary button reaches everyone
    input.CancelAll(1.5);
    std::vector<TouchEvent> seen, all;
    plain.Drain(seen);
    extras.Drain(all);
    // The plain channel gets just the primary press and its cancel. The other gets press, move,
    // release, hover, primary press and cancel.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[1].phase, TouchPhase::Canceled);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].button, 1);
    EXPECT_EQ(all[2].button, 1);
    EXPECT_TRUE(all[3].hover);
    EXPECT_EQ(all[3].phase, TouchPhase::Moved);
    // Hovering has an id of its own, so it can't be taken for part of the earlier press.
    EXPECT_NE(all[3].id, all[0].id);
    EXPECT_EQ(all[4].button, 0);
}

TEST(InputTest, PushFromAnotherThreadWhileDraining) {
    InputSystem input;
    InputChannel channel = input.OpenChannel();
    std::thread pump([&] {
        for (int i = 0; i < 2000; ++i) {
            input.FingerDown(1, i, 0, 0, i);
            // Press and release share the time `i`, which is why the order check below allows
            // equal times.
            input.FingerUp(1, i, 0, 0, i);
        }
    });
    std::vector<TouchEvent> events;
    while (events.size() < 4000) channel.Drain(events);
    pump.join();
    for (size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].time, events[i].time);
}

}  // namespace
}  // namespace zv
