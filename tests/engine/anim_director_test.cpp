/*
 * Plays timelines through a director and checks the order of signals, the calls custom clips
 * receive and the values tracks write into bound objects. Make builds the timeline, adds the
 * director and binds a handler per marker that notes its name in the journal; Take returns the
 * notes and empties it. Time reaches the director through the world's Step, through Advance and
 * SetTime under a manual clock, or from a followed clock. These ways differ in what they fire:
 * advancing passes over every marker between, while SetTime jumps.
 */
#include "base/clock.h"
#include "engine/anim/animated_property.h"
#include "engine/anim/clip.h"
#include "engine/anim/director.h"
#include "engine/anim/timeline.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zv {
namespace {

using Lines = std::vector<std::string>;

// A custom clip kind that writes what it is told into a journal, as a text clip writes into its label.
class JournalClip : public TimelineClipAsset {
public:
    JournalClip(std::string tag, Lines* journal) : tag_(std::move(tag)), journal_(journal) {}
    // Hands out a new behaviour per call, with its own copy of the tag. The journal is shared
    // through a raw pointer and must outlive each behaviour that writes to it.
    std::unique_ptr<TimelineBehaviour> CreatePlayable(Director&) const override {
        return std::make_unique<Behaviour>(tag_, journal_);
    }

private:
    class Behaviour : public TimelineBehaviour {
    public:
        Behaviour(std::string tag, Lines* journal) : tag_(std::move(tag)), journal_(journal) {}
        void OnEnter() override { journal_->push_back(tag_ + " enter"); }
        void ProcessFrame(const TimelineFrame& frame) override {
            // Notes the time since the clip's start over the clip's length, rounded to two
            // decimals so the lines can be compared as text.
            journal_->push_back(fmt::format("{} {:.2f}/{:.2f}", tag_, frame.localTime, frame.duration));
        }
        void OnExit() override { journal_->push_back(tag_ + " exit"); }

    private:
        std::string tag_;
        Lines* journal_;
    };
    std::string tag_;
    Lines* journal_;
};

// retroactive makes a marker fire when a jump skips it, and emitOnce limits it to the first pass
// of a loop.
SignalMarker Marker(double time, std::string name, bool retroactive = false, bool once = false) {
    SignalMarker marker;
    marker.time = time;
    marker.name = std::move(name);
    marker.retroactive = retroactive;
    marker.emitOnce = once;
    return marker;
}

class DirectorTest : public ::testing::Test {
protected:
    DirectorTest() : world_(clock_), object_(world_.CreateObject("intro")) {
        // Lets one frame cover many seconds, which the long-frame tests rely on.
        world_.MutableTime().maximumDeltaTime = 100.0;
    }
    // A negative duration leaves the length to the contents: with the last marker at 5.0, the
    // timeline ends at 5.0.
    Director& Make(std::vector<TimelineTrack> tracks, double duration = -1.0) {
        auto asset = std::make_shared<TimelineAsset>(std::move(tracks), duration);
        Director& director = object_.AddComponent<Director>(asset);
        for (const auto& track : asset->Tracks()) {
            for (const auto& marker : track.markers) {
                // The handler keeps its own copy of the name, so it does not refer back into the
                // loop variable.
                director.OnSignal(marker.name, object_.Watch(), [this, name = marker.name] { journal_.push_back(name); });
            }
        }
        return director;
    }
    TimelineTrack Signals(std::vector<SignalMarker> markers) {
        return {.name = "signals", .kind = TrackKind::Signal, .markers = std::move(markers)};
    }
    void Step(double seconds) {
        clock_.Advance(seconds);
        world_.Step(seconds);
    }
    Lines Take() { return std::exchange(journal_, {}); }

    ManualClock clock_;
    World world_;
    Object& object_;
    Lines journal_;
};

TEST_F(DirectorTest, SignalsFireInTimeOrderAcrossTracksAndLongFrames) {
    Director& director = Make({Signals({Marker(0.0, "StartGameplay"), Marker(2.0, "TutorialTap"), Marker(5.0, "IntroEnd")}),
                               Signals({Marker(2.0, "Cleanup"), Marker(1.0, "SwitchChart")})});
    director.Play();
    Step(0.5);
    EXPECT_EQ(Take(), Lines{"StartGameplay"});
    Step(3.0);  // one long frame over three signals, two of them at one time
    // Time decides first, so the second track's marker at 1.0 leads. For the two at 2.0, the
    // earlier track goes first.
    EXPECT_EQ(Take(), (Lines{"SwitchChart", "TutorialTap", "Cleanup"}));
    Step(10.0);
    EXPECT_EQ(Take(), Lines{"IntroEnd"});
    // Time stops at the end although 13.5 s have been played, and staying there does not fire the
    // last signal again.
    EXPECT_EQ(director.Time(), 5.0);
    Step(1.0);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(DirectorTest, JumpsFireOnlyRetroactiveSignalsAndBackwardJumpsRearm) {
    Director& director = Make({Signals({Marker(1.0, "plain"), Marker(2.0, "catch-up", true), Marker(3.0, "after")})}, 10.0);
    director.clock = DirectorClock::Manual;
    director.Play();
    // Jumps from 0 over 1.0 and 2.0. "plain" is lost, and the retroactive marker is made up for.
    director.SetTime(2.5);
    EXPECT_EQ(Take(), Lines{"catch-up"});
    director.Advance(1.0);
    EXPECT_EQ(Take(), Lines{"after"});
    // Going back fires nothing, but the markers now ahead can fire again: advancing from 0.5 to
    // 3.5 brings all three.
    director.SetTime(0.5);
    EXPECT_EQ(Take(), Lines{});
    director.Advance(3.0);
    EXPECT_EQ(Take(), (Lines{"plain", "catch-up", "after"}));
}

TEST_F(DirectorTest, LoopingTimelinesFireEveryPassAndEmitOnceOnlyTheFirst) {
    Director& director = Make({Signals({Marker(0.0, "start"), Marker(0.5, "beat"), Marker(0.75, "first", false, true)})}, 1.0);
    director.wrap = DirectorWrap::Loop;
    int ends = 0;
    Connection end = director.reachedEnd.Connect([&] { ++ends; });
    director.Play();
    // One frame covers two whole passes and 0.6 of a third. "first" is crossed at 0.75 and again
    // at 1.75, and fires just the first time; the end is reached twice, at 1.0 and 2.0.
    Step(2.6);
    EXPECT_EQ(Take(), (Lines{"start", "beat", "first", "start", "beat", "start", "beat"}));
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(director.Time(), 0.6, 1e-9);
}

TEST_F(DirectorTest, FollowsAnExternalClockAndStartsAgainWhenItGoesBack) {
    // Below zero the timeline has not begun, so even the marker at 0.0 waits.
    double song = -1.5;  // the lead-in before the song
    Director& director = Make({Signals({Marker(0.0, "go"), Marker(4.0, "chorus")})}, 60.0);
    director.FollowClock([&] { return song; });
    director.Play();
    Step(0.016);
    EXPECT_EQ(Take(), Lines{});
    // A forward leap of a followed clock counts as playing through, not as a jump, so both
    // ordinary signals fire in one frame.
    song = 4.0;
    Step(0.016);
    EXPECT_EQ(Take(), (Lines{"go", "chorus"}));
    song = std::numeric_limits<double>::infinity();  // a broken clock is ignored
    Step(0.016);
    EXPECT_EQ(director.Time(), 4.0);
    // Only markers after the new time are armed again. On the way to 4.5 "chorus" fires once more,
    // while "go" at 0.0 lies behind.
    song = 1.0;  // the song was sought back
    Step(0.016);
    song = 4.5;
    Step(0.016);
    EXPECT_EQ(Take(), Lines{"chorus"});
}

TEST_F(DirectorTest, CustomClipsEnterRunAndExitEvenWhenPassedOver) {
    Lines journal;
    TimelineTrack texts{.name = "texts", .kind = TrackKind::Custom,
                        .clips = {{.start = 1.0, .duration = 2.0, .name = "type", .asset = std::make_shared<JournalClip>("type", &journal)},
                                  {.start = 3.5, .duration = 0.5, .name = "blink", .asset = std::make_shared<JournalClip>("blink", &journal)}}};
    Director& director = Make({texts}, 6.0);
    director.clock = DirectorClock::Manual;
    director.Play();
    director.Advance(1.5);
    director.Advance(1.0);
    // Before its exit a clip gets a last frame at its full length, so it can write its final
    // state. A clip passed over whole still gets enter, one such frame and exit.
    director.Advance(2.0);  // to 4.5: ends "type" at its end and passes "blink" entirely
    EXPECT_EQ(journal, (Lines{"type enter", "type 0.50/2.00", "type 1.50/2.00", "type 2.00/2.00", "type exit",
                              "blink enter", "blink 0.50/0.50", "blink exit"}));
    journal.clear();
    director.SetTime(1.25);  // a jump lands inside: no passing over, just that frame
    EXPECT_EQ(journal, (Lines{"type enter", "type 0.25/2.00"}));
    journal.clear();
    // Processes the current time again; the clip is already entered, so there is no second enter.
    director.Evaluate();
    EXPECT_EQ(journal, (Lines{"type 0.25/2.00"}));
    journal.clear();
    // Stopping inside a clip exits it without the closing frame at full length.
    director.Stop();
    EXPECT_EQ(journal, (Lines{"type exit"}));
}

TEST_F(DirectorTest, AnimationAndActivationTracksDriveTheirBoundObjects) {
    Object& wall = object_.AddChild("Wall");
    Object& hope = object_.AddChild("Hope");
    auto slide = std::make_shared<Clip>("slide", 2.0f);
    slide->Add("", properties::LocalPositionY(), Curve::Linear(0, 0, 2, 10));
    Director& director = Make({{.name = "move", .kind = TrackKind::Animation, .binding = "Wall",
                                .clips = {{.start = 1.0, .duration = 2.0, .animation = slide}}},
                               {.name = "show", .kind = TrackKind::Activation, .binding = "Hope",
                                .clips = {{.start = 2.0, .duration = 1.0}}}},
                              5.0);
    director.wrap = DirectorWrap::None;
    director.Play();
    // The activation track applies on Play, before any step: time 0 lies outside its clip, so the
    // object is switched off.
    EXPECT_FALSE(hope.ActiveSelf());
    // The clip starts at 1.0, so its local time is 0.5 of 2 s and the curve gives 2.5.
    Step(1.5);
    EXPECT_FLOAT_EQ(wall.GetTransform().LocalPosition().y, 2.5f);
    Step(1.0);
    EXPECT_TRUE(hope.ActiveSelf());
    EXPECT_FLOAT_EQ(wall.GetTransform().LocalPosition().y, 7.5f);
    // At 3.5 both clips are over. The animated position keeps its end value of 10, whereas the
    // activated object goes off again.
    Step(1.0);
    EXPECT_FALSE(hope.ActiveSelf());
    EXPECT_FLOAT_EQ(wall.GetTransform().LocalPosition().y, 10.0f);
    // Runs past the length of 5, and with no wrapping the director stops instead of holding.
    Step(2.0);
    EXPECT_EQ(director.State(), PlayState::Stopped);
}

TEST_F(DirectorTest, PausingHoldsTheTimeAndHoldingReportsTheEndOnce) {
    Director& director = Make({Signals({Marker(0.5, "a"), Marker(1.0, "b")})});
    int ends = 0;
    Connection end = director.reachedEnd.Connect([&] { ++ends; });
    director.Play();
    Step(0.6);
    director.Pause();
    // The world's time goes on, but a paused director must not save it up for Resume.
    Step(5.0);
    EXPECT_EQ(Take(), Lines{"a"});
    EXPECT_NEAR(director.Time(), 0.6, 1e-9);
    director.Resume();
    Step(5.0);
    // A second step past the end shows that the end is reported once. The default wrap holds
    // there, and holding still counts as Playing.
    Step(5.0);
    EXPECT_EQ(Take(), Lines{"b"});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(director.State(), PlayState::Playing);
}

TEST_F(DirectorTest, ACopyPlaysOnAwakeOnItsOwnWithoutTheOriginalsReceivers) {
    Director& original = Make({Signals({Marker(0.0, "start"), Marker(0.5, "half")})});
    // Set after the original was added, so it affects the clone, which carries the flag and starts
    // on its own object.
    original.playOnAwake = true;
    int copies = 0;
    Object& twin = world_.CreateObject("twin");
    auto& copy = static_cast<Director&>(twin.AddComponent(original.Clone()));
    // The copy arrives without handlers, so this is the sole one it has and its "start" goes
    // unheard.
    copy.OnSignal("half", twin.Watch(), [&] { ++copies; });
    Step(1.0);
    EXPECT_EQ(copy.State(), PlayState::Playing);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(Take(), Lines{});  // the original was never told to play
    EXPECT_EQ(original.State(), PlayState::Stopped);
}

TEST_F(DirectorTest, ASignalThatDestroysTheDirectorEndsTheFrameSafely) {
    Object& host = world_.CreateObject("host");
    auto asset = std::make_shared<TimelineAsset>(
        std::vector<TimelineTrack>{Signals({Marker(1.0, "end"), Marker(1.5, "never")})});
    Director& director = host.AddComponent<Director>(asset);
    int calls = 0;
    director.OnSignal("end", host.Watch(), [&] {
        ++calls;
        world_.Destroy(host);
    });
    // Adds 100 so that a wrong call would stand out in the total, as 101 instead of 1.
    director.OnSignal("never", host.Watch(), [&] { calls += 100; });
    director.Play();
    // Both markers fall into this one frame, so the director is destroyed while a further signal
    // is still due. The later step checks that the world runs on without it.
    Step(3.0);
    EXPECT_EQ(calls, 1);
    Step(1.0);
}

}  // namespace
}  // namespace zv
