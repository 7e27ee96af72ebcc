#include "base/clock.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "engine/audio/audio_format.h"
#include "play/audio/audio_touch_timeline_matcher.h"
#include "play/main_camera_movement.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(CameraTravelTest, DoublingTheSpeedDoublesTheTravelButNotTheMomentOfMeeting) {
    ParsaZorv parser;
    parser.Execute("InitBeat,120,4\nSpeedChangeQ,1,1,1,2,0\nS,0,6,4.5,20160\n");
    Chart& chart = *parser.chart;
    const float noteTime = 2.0f;
    for (const float speed : {0.7f, 1.4f}) {
        chart.hiSpeedMultiplier = speed;
        const float noteDepth = chart.musicTimeZ.TimeToZ(noteTime) * Chart::BASE_SPEED * speed;
        // The judge frame stands kFrameDepth ahead of the rig: it meets the note at the note's time.
        EXPECT_FLOAT_EQ(RigDepthAt(chart.musicTimeZ.TimeToZ(noteTime), speed) + MainCameraMovement::kFrameDepth, noteDepth);
    }
    const float travel07 = RigDepthAt(chart.musicTimeZ.TimeToZ(0.5f), 0.7f) - RigDepthAt(0.0f, 0.7f);
    const float travel14 = RigDepthAt(chart.musicTimeZ.TimeToZ(0.5f), 1.4f) - RigDepthAt(0.0f, 1.4f);
    EXPECT_FLOAT_EQ(travel14, 2.0f * travel07);
}

// The audio thread renders while the game thread schedules and reads; run under the thread sanitizer this shows
// the two meet only through atomics, the queue and the timelines' locks.
TEST(TimelineMatcherThreadsTest, TheCallbackAndTheGameThreadShareNoPlainState) {
    SteadyClock clock;
    AudioTouchTimelineMatcher matcher(clock, clock);
    std::atomic<bool> stop{false};
    std::thread audioThread([&] {
        std::vector<float> samples(512 * 2, 0.0f);
        audio::Frames dsp = 0;
        while (!stop.load()) {
            audio::FilterBuffer buffer;
            buffer.samples = samples;
            buffer.dspFrame = dsp;
            matcher.Process(buffer);
            dsp += 512;
        }
    });
    double last = 0.0;
    for (int i = 0; i < 2000; ++i) {
        matcher.Update(48000);
        if (i % 100 == 0) matcher.MusicStartPoint(matcher.ExactDspTime() + 0.1, 5.0);
        last = matcher.audioTime.Timeline() + matcher.touchTime.Timeline();
    }
    stop.store(true);
    audioThread.join();
    EXPECT_TRUE(std::isfinite(last));
}

}  // namespace
}  // namespace zv
