/*
 * Checks the play views' numeric rules against values worked out by hand, in scenes small enough
 * to trace. The note and border helpers are called as plain functions of time, position or
 * settings, so their cases stand alone. The judge line shine, the cone and the aspect changer keep
 * state between calls, so the order of steps inside those tests is part of what they check. The
 * aspect test alone builds a world, and calls the changer's update by hand instead of running
 * frames.
 */
#include "play/views/judge_line_shine.h"
#include "play/views/note_view_helper.h"
#include "play/views/special_note_switches.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(NoteViewHelper, NearestEdgeTakesTheLowerEdgeOnATie) {
    // The points lie on a field 12 wide and 9 high. (0, 0) touches left and down and must give
    // left; (12, 0) touches right and down and must give right. (11, 8.5) is no tie: it is 1 from
    // the right but 0.5 from the top, so up wins.
    struct Case {
        float x, y;
        int edge;
    } cases[] = {{0, 0, edges::kLeft}, {6, 9, edges::kUp}, {12, 4.5f, edges::kRight},
                 {6, 0.5f, edges::kDown}, {12, 0, edges::kRight}, {11, 8.5f, edges::kUp}};
    for (const Case& c : cases) EXPECT_EQ(NoteViewHelper::NearestEdge(c.x, c.y), c.edge) << c.x << "," << c.y;
}

TEST(NoteViewHelper, AnchoringSnapsOntoTheEdgeAndWidensWithTheFrame) {
    // The edge replaces one coordinate of the anchor with 0 or 1 and leaves the other alone: left
    // turns (0.3, 0.5) into (0, 0.5).
    const auto left = NoteViewHelper::SetAchorR(edges::kLeft, 1.0f, {0.3f, 0.5f});
    EXPECT_NEAR(left.anchorOffset.x, -0.18f, 1e-6f);
    EXPECT_EQ(left.anchor, glm::vec2(0.0f, 0.5f));
    EXPECT_EQ(left.rotation, -90.0f);
    // A frame factor of 1.2 moves the sideways offset from 0.18 to 0.24, which is more than in
    // proportion (0.18 * 1.2 is 0.216). The vertical offset for the upper edge below stays 0.18 at
    // the same factor.
    const auto wideRight = NoteViewHelper::SetAchorR(edges::kRight, 1.2f, {0.7f, 0.25f});
    EXPECT_NEAR(wideRight.anchorOffset.x, 0.24f, 1e-6f);
    EXPECT_EQ(wideRight.anchor, glm::vec2(1.0f, 0.25f));
    const auto up = NoteViewHelper::SetAchorR(edges::kUp, 1.2f, {0.5f, 0.2f});
    EXPECT_EQ(up.anchorOffset, glm::vec2(0.0f, 0.18f));
    EXPECT_EQ(up.anchor, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(up.rotation, 180.0f);
    // A number that is no edge must leave the point where it was, with no offset.
    const auto none = NoteViewHelper::SetAchorR(7, 1.0f, {0.4f, 0.6f});
    EXPECT_EQ(none.anchor, glm::vec2(0.4f, 0.6f));
    EXPECT_EQ(none.anchorOffset, glm::vec2(0.0f));
}

TEST(NoteViews, BorderNarrowsFromFarToTheJudgeLine) {
    // The two samples pin the ends of the range: x scale falls from 1.62 to 0.4235, and z changes
    // sign on the way, from 0.25 to -0.09.
    const auto far = EdgeBorderAt(200.0f, 0.0f);
    EXPECT_NEAR(far.scale.x, 1.62f, 1e-5f);
    EXPECT_NEAR(far.scale.y, 0.4935f, 1e-5f);
    EXPECT_NEAR(far.z, 0.25f, 1e-5f);
    const auto near = EdgeBorderAt(6.0f, 0.0f);
    EXPECT_NEAR(near.scale.x, 0.4235f, 1e-6f);
    EXPECT_NEAR(near.z, -0.09f, 1e-6f);
}

TEST(NoteViews, DefaultHintTimingsAtSpeedPointSeven) {
    // The hint line shows 1 s ahead at 1.4 times the size; the approach runs over 1.43 s.
    EXPECT_NEAR(SkyLineDuration(70, 0.7f), 1.0f, 1e-6f);
    // Both settings count hundredths of a second at speed 1 and are divided by the speed: 70 / 100
    // / 0.7 = 1.0 and 100 / 100 / 0.7 = 1.4286.
    EXPECT_NEAR(SpaceAlphaHintDuration(100, 0.7f), 1.4285715f, 1e-6f);
    // At 9.0 a line of 1 s for a note at 10.0 is at the very start of its window, so it has its
    // full first size but is still invisible.
    const auto start = HintLineAt(9.0f, 10.0f, 1.0f, 1.4f, 1.0f);
    EXPECT_NEAR(start.sizeFactor, 1.4f, 1e-6f);
    EXPECT_EQ(start.alpha, 0.0f);
    const auto end = HintLineAt(10.0f, 10.0f, 1.0f, 1.4f, 0.4f);
    EXPECT_NEAR(end.sizeFactor, 1.0f, 1e-6f);
    EXPECT_NEAR(end.alpha, 0.24f, 1e-6f);  // a link's line is dimmer
    EXPECT_NEAR(end.fillerScale, 0.89f, 1e-6f);
}

TEST(NoteViews, SpaceNoteApproachesThenFadesWithinOneTwelfthOverSpeed) {
    // One second before the note, in an approach of 2 s, half the way is left: (10 - 9) / 2 = 0.5.
    // The fade stays at 1 until the note time.
    const auto before = SkyNoteAt(9.0f, 10.0f, 2.0f, 1.0f);
    EXPECT_NEAR(before.approach, 0.5f, 1e-6f);
    EXPECT_EQ(before.fade, 1.0f);
    EXPECT_NEAR(before.layer3Alpha, 0.5f, 1e-6f);
    EXPECT_NEAR(before.layer2Alpha, 0.825f, 1e-6f);
    // After the note the fade loses 12 per second at speed 1: 1 - 0.05 * 12 = 0.4. At 0.1 s the
    // twelfth of a second (0.083 s) has passed, and the result is held at 0 instead of going
    // negative.
    const auto after = SkyNoteAt(10.05f, 10.0f, 2.0f, 1.0f);
    EXPECT_EQ(after.approach, 0.0f);
    EXPECT_NEAR(after.fade, 0.4f, 1e-4f);
    EXPECT_EQ(SkyNoteAt(10.1f, 10.0f, 2.0f, 1.0f).fade, 0.0f);
}

TEST(JudgeLineShine, SlotsAreCappedAndTogetherShowAtMostOne) {
    JudgeLineShine shine;
    // Two shines of 0.65 would add up to 1.3. Slot 0 is capped at 1.0 and slot 1 at 0.7, and the
    // alpha of the direction caps their sum of 1.7 at 1.
    shine.Shine(0, 1, 0.65f);
    shine.Shine(0, 1, 0.65f);
    EXPECT_EQ(shine.brightnesses[0][1], 1.0f);
    shine.Shine(1, 1, 0.65f);
    shine.Shine(1, 1, 0.65f);
    EXPECT_NEAR(shine.brightnesses[1][1], 0.7f, 1e-6f);
    EXPECT_EQ(shine.Alpha(1), 1.0f);
    shine.Shine(5, 9, 1.0f);  // ignored
    // 0.3 takes 0.5 off the full slot. The longer step after it overshoots what is left, and the
    // alpha must read exactly 0.
    shine.Decay(0.3f);
    EXPECT_NEAR(shine.brightnesses[0][1], 0.5f, 1e-6f);
    shine.Decay(1.0f);
    EXPECT_EQ(shine.Alpha(1), 0.0f);
    EXPECT_EQ(JudgeLineShine::DirectionOfEdge(edges::kUp), 0);
    EXPECT_EQ(JudgeLineShine::DirectionOfEdge(edges::kRight), 3);
}

TEST(BackgroundCone, RunsOnceForOnePointFourSecondsAndIgnoresARestart) {
    BackgroundCone cone;
    EXPECT_FALSE(cone.Process(0.1f).shown);
    cone.Activate();
    // Each call shows the time reached so far and then adds its step. The three calls of 0.5 show
    // 0, 0.5 and 1.0 and leave the cone at 1.5, past 1.4, which is why it has stopped after the
    // third.
    auto first = cone.Process(0.5f);
    EXPECT_TRUE(first.shown);
    EXPECT_EQ(first.alpha, 0.0f);  // not started yet
    cone.Activate();               // a second start changes nothing
    auto second = cone.Process(0.5f);
    EXPECT_NEAR(second.depth, 45.0f, 1e-5f);
    EXPECT_NEAR(second.alpha, 1.0f - 0.5f / 1.4f, 1e-6f);
    cone.Process(0.5f);
    EXPECT_FALSE(cone.Running());
    EXPECT_FALSE(cone.Process(0.1f).shown);
}

TEST(SpecialNotes, SwitchesByTrackProgressCharacterAndSkin) {
    struct Case {
        // The rows differ in one input at a time. The skin must lie under the character's folder,
        // so "traxx/stage" counts and "traxxstage" doesn't. For the wheelof4tune track the second
        // flag decides whether character and skin matter at all: unset, the notes show without
        // either.
        SpecialNoteInputs in;
        SpecialNoteSwitches out;
    } cases[] = {
        {{"s/other", 100, false, false, "traxx", "traxx/x"}, {false, false, false}},
        {{"s/other", 40, false, false, "", ""}, {true, false, false}},
        {{"s/other", 100, true, false, "", ""}, {true, false, false}},
        {{"s/traxxendenza", 100, false, false, "traxx", "traxx/stage"}, {false, true, false}},
        {{"s/traxxendenza", 100, false, false, "traxx", "traxxstage"}, {false, false, false}},
        {{"s/traxxendenza", 100, false, true, "traxx", "traxx/stage"}, {false, false, false}},
        {{"s/wheelof4tune", 100, false, false, "", ""}, {false, true, false}},
        {{"s/wheelof4tune", 100, false, true, "zorv", "zorv/guitarvocals"}, {false, true, true}},
        {{"s/wheelof4tune", 100, false, true, "zorv", "zorv/other"}, {false, false, false}},
    };
    for (const Case& c : cases) {
        const auto got = DecideSpecialNotes(c.in);
        EXPECT_EQ(got.AllowCVNotes, c.out.AllowCVNotes) << c.in.trackAddress;
        EXPECT_EQ(got.TSLNotes, c.out.TSLNotes) << c.in.trackAddress << " " << c.in.currentSkin;
        EXPECT_EQ(got.W4tSpShow, c.out.W4tSpShow) << c.in.trackAddress;
    }
}

}  // namespace
}  // namespace zv

#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "play/views/game_aspect_ratio_changer.h"

namespace zv {
namespace {

TEST(AspectLayout, StandardNarrowsTheWideSceneOnceAndSkipsMissingEntries) {
    HostOptions options;
    options.graphics = false;
    options.manualClock = true;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    World& world = host->GetWorld();
    Object& frame = world.CreateObject("Frame");
    frame.GetTransform().SetLocalScale({1.2f, 1.0f, 1.0f});
    auto& rect = frame.AddChild("Line").AddComponent<RectTransform>();
    rect.sizeDelta = {14.4f, 0.1f};
    auto& changer = frame.AddComponent<GameAspectRatioChanger>();
    // The empty entry sits after the real one, so an update that didn't skip it would fail here.
    changer.rectTransforms = {&rect, nullptr};
    changer.mainFrame = &frame.GetTransform();
    changer.InternalUpdate();  // wide over the wide scene: nothing
    EXPECT_EQ(rect.sizeDelta.x, 14.4f);
    changer.mode = GameAspectRatioChanger::Mode::Standard;
    // Going from wide to standard divides the width by 1.2: 14.4 / 1.2 = 12.0, and the frame's own
    // x scale drops from 1.2 to 1.0.
    changer.InternalUpdate();
    EXPECT_EQ(rect.sizeDelta.x, 12.0f);
    EXPECT_EQ(frame.GetTransform().LocalScale().x, 1.0f);
    // 99 is a marker: a second narrowing would turn it into 82.5.
    rect.sizeDelta.x = 99.0f;
    changer.InternalUpdate();  // the same mode again does nothing
    EXPECT_EQ(rect.sizeDelta.x, 99.0f);
    changer.ChangeMode();
    changer.InternalUpdate();
    EXPECT_EQ(frame.GetTransform().LocalScale().x, 1.2f);
}

}  // namespace
}  // namespace zv
