// Counts the heap allocations made while the mixer renders: the audio thread must make none.
#include "engine/audio/audio_filter.h"
#include "engine/audio/mixer.h"
#include "engine/audio/spectrum_tap.h"

#include <gtest/gtest.h>

#include "allocation_counter.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace zv::audio {
namespace {

// Scaling in place touches no heap, so this filter can't add to the count that the test checks.
class Touch : public AudioFilter {
    void Process(const FilterBuffer& buffer) override {
        for (float& v : buffer.samples) v *= 0.9f;
    }
};

TEST(MixerRender, AllocatesNothingWhileItMixesStartsAndFilters) {
    Mixer mixer;
    auto clip = std::make_shared<const AudioClip>("c", std::vector<float>(2 * 3000, 0.1f));
    std::vector<AudioSource> sources;
    // Sources 0, 2 and 4 loop while 1, 3 and 5 don't. The 20 calls below ask for 14000 frames and
    // the clip holds 3000, so both kinds run past its end.
    for (int i = 0; i < 6; ++i) {
        sources.push_back(mixer.CreateSource());
        sources.back().SetClip(clip);
        sources.back().AddFilter(std::make_shared<Touch>());
        sources.back().SetLoop(i % 2 == 0);
        sources.back().PlayAt(100 * i);
    }
    auto tap = std::make_shared<SpectrumTap>();
    mixer.AddOutputFilter(tap);
    for (int i = 0; i < 10; ++i) mixer.PlayOneShot(clip, 0.5f);
    // The buffer is allocated before the scope opens, and its 4096 stereo frames cover the largest
    // request of 700.
    std::vector<float> out(2 * 4096);

    {
        testing_support::AllocationScope scope;
        for (int i = 0; i < 20; ++i) mixer.Render(out.data(), 700);  // takes every request made above, too
        EXPECT_EQ(scope.Count(), 0);
    }

    sources[1].SetPositionFrames(5);
    sources[2].Stop();
    // This scope opens after the seek and the stop, so only what Render does with them is counted.
    testing_support::AllocationScope scope;
    mixer.Render(out.data(), 512);
    EXPECT_EQ(scope.Count(), 0);
}

}  // namespace
}  // namespace zv::audio
