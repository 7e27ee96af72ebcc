// Runs the mixer with a second thread standing in for the sound card's callback; built under the thread
// sanitizer (the tsan preset) this shows the two threads meet only where they should.
#include "engine/audio/audio_filter.h"
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace zv::audio {
namespace {

class CountingFilter : public AudioFilter {
public:
    void Process(const FilterBuffer& buffer) override {
        calls.fetch_add(1, std::memory_order_relaxed);
        lastDspFrame = buffer.dspFrame;  // audio thread only
    }
    std::atomic<int> calls{0};
    Frames lastDspFrame = 0;
};

ClipPtr Clip(int frames) {
    return std::make_shared<const AudioClip>("clip", std::vector<float>(static_cast<std::size_t>(frames) * 2, 0.01f));
}

TEST(MixerThreads, TheGameThreadAsksWhileTheAudioThreadRenders) {
    Mixer mixer;
    auto outputFilter = std::make_shared<CountingFilter>();
    mixer.AddOutputFilter(outputFilter);
    std::atomic<bool> done{false};
    std::atomic<int> buffers{0};
    std::thread audioThread([&] {
        std::array<float, kMaxBufferFrames * kChannels> buffer{};
        while (!done.load(std::memory_order_acquire)) {
            mixer.Render(buffer.data(), 256);
            buffers.fetch_add(1, std::memory_order_release);
        }
    });

    std::vector<std::weak_ptr<const void>> watches;
    {
        std::vector<AudioSource> sources;
        for (int i = 0; i < 8; ++i) sources.push_back(mixer.CreateSource());
        std::vector<std::shared_ptr<CountingFilter>> lastFilters(sources.size());
        Frames lastDsp = 0;
        for (int i = 0; i < 4000; ++i) {
            AudioSource& source = sources[i % sources.size()];
            switch (i % 9) {
                case 0: {
                    ClipPtr clip = Clip(64 + i % 700);
                    watches.emplace_back(clip);
                    source.SetClip(std::move(clip));
                    break;
                }
                case 1: source.PlayAt(mixer.DspFrames() + i % 300); break;
                case 2: source.SetPositionFrames(i % 100); break;
                case 3: source.Pause(); break;
                case 4: source.UnPause(); break;
                case 5: source.SetLoop(i % 2 == 0); break;
                case 6: {
                    ClipPtr clip = Clip(32 + i % 90);
                    watches.emplace_back(clip);
                    mixer.PlayOneShot(std::move(clip), 0.5f);
                    break;
                }
                case 7: {
                    auto& last = lastFilters[i % sources.size()];
                    if (last) source.RemoveFilter(last.get());
                    last = std::make_shared<CountingFilter>();
                    watches.emplace_back(last);
                    source.AddFilter(last);
                    break;
                }
                case 8: source.Stop(); break;
            }
            (void)source.PositionFrames();
            (void)source.IsPlaying();
            const Frames dsp = mixer.DspFrames();
            ASSERT_GE(dsp, lastDsp) << "the DSP clock never runs back";
            lastDsp = dsp;
            if (i % 16 == 0) mixer.Update();
            if (i % 500 == 0) sources[i % sources.size()] = mixer.CreateSource();  // give one back while it plays
        }
        const int seen = buffers.load(std::memory_order_acquire);
        while (buffers.load(std::memory_order_acquire) < seen + 8) std::this_thread::yield();
        lastFilters.clear();
    }
    done.store(true, std::memory_order_release);
    audioThread.join();

    EXPECT_GT(mixer.DspFrames(), 0);
    EXPECT_EQ(outputFilter->calls.load(), buffers.load());
    mixer.RemoveOutputFilter(outputFilter.get());
    // Under load the game thread's requests can outrun the ring and wait on its side; each Update sends more of
    // them and each Render takes them, so give the pair as many rounds as that backlog needs.
    std::array<float, kMaxBufferFrames * kChannels> buffer{};
    auto anyHeld = [&] {
        return std::any_of(watches.begin(), watches.end(), [](const auto& w) { return !w.expired(); });
    };
    for (int round = 0; round < 20000 && anyHeld(); ++round) {
        mixer.Render(buffer.data(), 256);  // takes the releases, and plays the one-shots to their ends
        mixer.Update();                    // frees what was released
    }
    for (const auto& watch : watches) EXPECT_TRUE(watch.expired()) << "the mixer keeps nothing it was given";
}

}  // namespace
}  // namespace zv::audio
