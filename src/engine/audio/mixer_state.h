// Inside the mixer: the voices as each thread sees them and the requests between them. Only mixer.cpp and
// audio_source.cpp include this.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/audio_filter.h"
#include "engine/audio/mixer.h"
#include "engine/audio/spsc_ring.h"

namespace zv::audio {

inline constexpr int kVoiceCount = kMaxSources + kOneShotVoices;
inline constexpr int kOutputBus = kVoiceCount;  // a voice without a clip whose filters see the whole mix
inline constexpr std::size_t kCommandCapacity = 4096;

enum class Op : uint8_t { SetClip, Play, Stop, Pause, Seek, SetLoop, SetVolume, SetFilter, Release };
enum class StartKind : uint8_t { Now, At, Delayed };

struct Command {
    Op op = Op::Stop;
    StartKind start = StartKind::Now;
    bool flag = false;
    int voice = 0;
    int slot = 0;
    uint32_t generation = 0;
    float volume = 1.0f;
    Frames frames = 0;
    const AudioClip* clip = nullptr;
    AudioFilter* filter = nullptr;
    uint64_t seq = 0;
};

// Audio thread only.
struct Voice {
    const AudioClip* clip = nullptr;
    Frames position = 0;
    Frames startAt = 0;
    uint32_t generation = 0;
    bool playing = false;
    bool waiting = false;  // playing, but its start frame has not come yet
    bool loop = false;
    float volume = 1.0f;
    std::array<AudioFilter*, kMaxFiltersPerVoice> filters{};
};

// Written by the audio thread, read by the game thread.
struct Published {
    std::atomic<Frames> position{0};
    std::atomic<uint32_t> endedGeneration{0};
    std::atomic<uint32_t> failedFilters{0};  // a bit per filter slot
};

// Game thread only: what it asked for, and the shared objects it keeps alive for the audio thread.
struct Record {
    bool inUse = false;
    ClipPtr clip;
    std::array<std::shared_ptr<AudioFilter>, kMaxFiltersPerVoice> filters;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float volume = 1.0f;
    uint32_t generation = 0;
    uint64_t lastSeq = 0;         // the latest request for this voice
    Frames expectedPosition = 0;  // the position once that request is taken
    uint64_t startOrder = 0;      // one-shots: which started first
};

struct Mixer::State {
    // --- game thread ---
    std::array<Record, kVoiceCount + 1> records;
    std::deque<Command> overflow;  // requests the ring could not take yet, in order
    std::vector<std::pair<uint64_t, std::shared_ptr<const void>>> retired;  // freed once the audio thread passed seq
    uint64_t nextSeq = 1;
    uint64_t oneShotCounter = 0;

    uint64_t Post(Command command);
    void Flush();
    void Retire(std::shared_ptr<const void> object, uint64_t seq);
    [[nodiscard]] bool VoicePlaying(int voice) const;
    [[nodiscard]] Frames VoicePosition(int voice) const;
    uint64_t Send(int voice, Command command);  // posts for a voice and notes what its position will be
    void SetClip(int voice, ClipPtr clip);
    void Play(int voice, StartKind start, Frames frames);
    void SetFilter(int voice, int slot, std::shared_ptr<AudioFilter> filter);
    void AddFilter(int voice, std::shared_ptr<AudioFilter> filter);
    void RemoveFilter(int voice, const AudioFilter* filter);
    void ReleaseVoice(int voice);

    // --- shared ---
    SpscRing<Command, kCommandCapacity> ring;
    std::array<Published, kVoiceCount + 1> published;
    std::atomic<uint64_t> processedSeq{0};
    std::atomic<Frames> dspFrames{0};

    // --- audio thread ---
    std::array<Voice, kVoiceCount + 1> voices;
    std::array<float, kMaxBufferFrames * kChannels> scratch{};
    Frames dspLocal = 0;

    void ApplyCommands();
    void Apply(const Command& command);
    void MixChunk(float* out, int frames);
    void RenderVoice(int index, float* into, int frames);
    void RunFilters(int index, float* samples, int frames);
};

}  // namespace zv::audio
