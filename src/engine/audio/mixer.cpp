/*
 * Mixes voices into stereo blocks on the audio thread while the game thread steers them by
 * numbered commands. A request goes through Post into the ring, or into overflow when that is
 * full; Render takes it with ApplyCommands before mixing a chunk, then stores its number in
 * processedSeq. That number tells the game thread which position to believe and which retired
 * clips and filters may be freed. Endings, positions and filter failures come back through the
 * Published atomics, and Update must run regularly to flush, free and collect.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <bit>

#include "base/log.h"
#include "engine/audio/mixer_state.h"

namespace zv::audio {

// --- game thread ---

uint64_t Mixer::State::Post(Command command) {
    command.seq = nextSeq++;
    Flush();
    // While anything waits in overflow, later commands must queue behind it, or a Play could
    // overtake its own SetClip.
    if (!overflow.empty() || !ring.TryPush(command)) overflow.push_back(command);
    return command.seq;
}

void Mixer::State::Flush() {
    while (!overflow.empty() && ring.TryPush(overflow.front())) overflow.pop_front();
}

// The audio thread holds raw pointers, so the owning reference is parked here until the command
// numbered seq has been applied.
void Mixer::State::Retire(std::shared_ptr<const void> object, uint64_t seq) {
    if (object) retired.emplace_back(seq, std::move(object));
}

// A play has ended once its own generation is published. If 4 has ended and 5 was just requested,
// the voice already counts as playing.
bool Mixer::State::VoicePlaying(int voice) const {
    const Record& record = records[voice];
    return record.playing && published[voice].endedGeneration.load(std::memory_order_acquire) != record.generation;
}

Frames Mixer::State::VoicePosition(int voice) const {
    const Record& record = records[voice];
    // Until the latest request is applied, the published position predates it: with lastSeq 12 and
    // processedSeq 11, the expected one answers.
    if (processedSeq.load(std::memory_order_acquire) >= record.lastSeq) {
        return published[voice].position.load(std::memory_order_relaxed);
    }
    return record.expectedPosition;
}

uint64_t Mixer::State::Send(int voice, Command command) {
    Record& record = records[voice];
    // Must come before lastSeq changes, while the published position can still count as current. A
    // command that moves the position needs this value overwritten after Send, as SetClip does.
    record.expectedPosition = VoicePosition(voice);
    command.voice = voice;
    record.lastSeq = Post(command);
    return record.lastSeq;
}

void Mixer::State::SetClip(int voice, ClipPtr clip) {
    Record& record = records[voice];
    const uint64_t seq = Send(voice, Command{.op = Op::SetClip, .clip = clip.get()});
    Retire(std::exchange(record.clip, std::move(clip)), seq);
    record.playing = false;
    record.paused = false;
    record.expectedPosition = 0;
}

void Mixer::State::Play(int voice, StartKind start, Frames frames) {
    Record& record = records[voice];
    // The first play gets 1, so it cannot match the initial endedGeneration of 0.
    ++record.generation;
    record.playing = record.clip != nullptr;
    record.paused = false;
    Send(voice, Command{.op = Op::Play, .start = start, .generation = record.generation, .frames = frames});
}

void Mixer::State::SetFilter(int voice, int slot, std::shared_ptr<AudioFilter> filter) {
    Record& record = records[voice];
    const uint64_t seq = Send(voice, Command{.op = Op::SetFilter, .slot = slot, .filter = filter.get()});
    Retire(std::exchange(record.filters[slot], std::move(filter)), seq);
}

void Mixer::State::AddFilter(int voice, std::shared_ptr<AudioFilter> filter) {
    if (!filter) return;
    auto& filters = records[voice].filters;
    // The lowest empty slot is taken, so filters run in slot order, which after a removal may
    // differ from the order of adding.
    const auto free = std::find(filters.begin(), filters.end(), nullptr);
    if (free == filters.end()) {
        log::Error("An audio voice takes at most {} filters; one more was refused", kMaxFiltersPerVoice);
        return;
    }
    SetFilter(voice, static_cast<int>(free - filters.begin()), std::move(filter));
}

void Mixer::State::RemoveFilter(int voice, const AudioFilter* filter) {
    auto& filters = records[voice].filters;
    for (int slot = 0; slot < kMaxFiltersPerVoice; ++slot) {
        if (filters[slot] && filters[slot].get() == filter) SetFilter(voice, slot, nullptr);
    }
}

void Mixer::State::ReleaseVoice(int voice) {
    Record& record = records[voice];
    const uint64_t seq = Send(voice, Command{.op = Op::Release});
    Retire(std::move(record.clip), seq);
    for (auto& filter : record.filters) Retire(std::move(filter), seq);
    Record fresh;
    fresh.generation = record.generation;  // an old ending must never match a later play
    // Kept so that VoicePosition answers 0 from the fresh record until the release has been
    // applied.
    fresh.lastSeq = seq;
    record = std::move(fresh);
}

Mixer::Mixer() : state_(std::make_unique<State>()) {}

Mixer::~Mixer() = default;

AudioSource Mixer::CreateSource() {
    for (int voice = 0; voice < kMaxSources; ++voice) {
        Record& record = state_->records[voice];
        if (record.inUse) continue;
        record.inUse = true;
        return AudioSource(this, voice);
    }
    log::Error("All {} audio sources are in use; a new source stays silent", kMaxSources);
    return AudioSource();
}

void Mixer::PlayOneShot(ClipPtr clip, float volume) {
    if (!clip) return;
    State& s = *state_;
    // The first one-shot voice is the initial candidate to cut off. When all are sounding with
    // start orders 7, 5 and 9, the one with 5 is taken.
    int chosen = kMaxSources;
    for (int voice = kMaxSources; voice < kVoiceCount; ++voice) {
        if (!s.VoicePlaying(voice)) {
            chosen = voice;
            break;
        }
        if (s.records[voice].startOrder < s.records[chosen].startOrder) chosen = voice;
    }
    s.SetClip(chosen, std::move(clip));
    s.records[chosen].volume = volume;
    s.Send(chosen, Command{.op = Op::SetVolume, .volume = volume});
    s.records[chosen].startOrder = ++s.oneShotCounter;
    s.Play(chosen, StartKind::Now, 0);
}

void Mixer::AddOutputFilter(std::shared_ptr<AudioFilter> filter) {
    state_->AddFilter(kOutputBus, std::move(filter));
}

void Mixer::RemoveOutputFilter(const AudioFilter* filter) {
    state_->RemoveFilter(kOutputBus, filter);
}

void Mixer::Update() {
    State& s = *state_;
    s.Flush();
    const uint64_t processed = s.processedSeq.load(std::memory_order_acquire);
    std::erase_if(s.retired, [processed](const auto& entry) { return entry.first <= processed; });
    for (int voice = kMaxSources; voice < kVoiceCount; ++voice) {
        // Clearing the clip retires the record's reference, which a later Update frees.
        if (s.records[voice].clip && !s.VoicePlaying(voice)) s.SetClip(voice, nullptr);  // a finished one-shot
    }
    for (int voice = 0; voice <= kVoiceCount; ++voice) {
        uint32_t failed = s.published[voice].failedFilters.exchange(0, std::memory_order_acquire);
        while (failed != 0) {
            const int slot = std::countr_zero(failed);
            // Clears the lowest set bit: 0b0101 handles slot 0, becomes 0b0100, then handles slot
            // 2.
            failed &= failed - 1;
            log::Write(log::Level::Error, "An audio filter threw on the audio thread and was removed", "audio mixer");
            if (s.records[voice].filters[slot]) s.SetFilter(voice, slot, nullptr);
        }
    }
}

Frames Mixer::DspFrames() const {
    return state_->dspFrames.load(std::memory_order_acquire);
}

double Mixer::DspSeconds() const {
    return FramesToSeconds(DspFrames());
}

// --- audio thread ---

void Mixer::Render(float* out, int frames) {
    State& s = *state_;
    while (frames > 0) {
        // A chunk never exceeds what scratch can hold, and commands take effect only at chunk
        // borders.
        const int chunk = std::min(frames, kMaxBufferFrames);
        s.ApplyCommands();
        s.MixChunk(out, chunk);
        out += static_cast<std::ptrdiff_t>(chunk) * kChannels;
        frames -= chunk;
    }
}

void Mixer::State::ApplyCommands() {
    while (const std::optional<Command> command = ring.TryPop()) {
        Apply(*command);
        // Stored after Apply, with release: whoever reads this number also sees the position
        // stored there, and the voice has let go of the pointers the command replaced.
        processedSeq.store(command->seq, std::memory_order_release);
    }
}

void Mixer::State::Apply(const Command& c) {
    Voice& v = voices[c.voice];
    Published& out = published[c.voice];
    switch (c.op) {
        case Op::SetClip:
            v.clip = c.clip;
            v.position = 0;
            v.playing = v.waiting = false;
            break;
        case Op::Play:
            v.generation = c.generation;
            v.playing = v.clip != nullptr;
            v.waiting = c.start != StartKind::Now;
            // Delayed counts from the current clock, At is an absolute frame: at dspLocal 48000,
            // Delayed with 24000 gives 72000. The position is left alone, so playing after Pause
            // resumes.
            v.startAt = c.start == StartKind::Delayed ? dspLocal + c.frames : c.frames;
            // With no clip nothing would reach an end in RenderVoice, so the ending is published
            // at once.
            if (!v.playing) out.endedGeneration.store(v.generation, std::memory_order_release);
            break;
        case Op::Stop:
            v.playing = v.waiting = false;
            v.position = 0;
            break;
        case Op::Pause: v.playing = v.waiting = false; break;
        case Op::Seek: v.position = std::clamp<Frames>(c.frames, 0, v.clip ? v.clip->FrameCount() : 0); break;
        case Op::SetLoop: v.loop = c.flag; break;
        case Op::SetVolume: v.volume = c.volume; break;
        case Op::SetFilter: v.filters[c.slot] = c.filter; break;
        case Op::Release: {
            const uint32_t generation = v.generation;
            v = Voice{};
            v.generation = generation;
            break;
        }
    }
    out.position.store(v.position, std::memory_order_relaxed);
}

void Mixer::State::MixChunk(float* out, int frames) {
    const int samples = frames * kChannels;
    std::fill_n(out, samples, 0.0f);
    for (int index = 0; index < kVoiceCount; ++index) {
        const Voice& v = voices[index];
        // A voice with filters runs even when not playing; they get silence, so an echo can ring
        // out after its clip.
        const bool filtered = std::any_of(v.filters.begin(), v.filters.end(), [](auto* f) { return f != nullptr; });
        if (!v.playing && !filtered) continue;
        std::fill_n(scratch.data(), samples, 0.0f);
        if (v.playing) RenderVoice(index, scratch.data(), frames);
        if (filtered) RunFilters(index, scratch.data(), frames);
        for (int i = 0; i < samples; ++i) out[i] += scratch[i];
    }
    RunFilters(kOutputBus, out, frames);
    // Advanced after the filters, so that their buffers carry the clock of the chunk's first
    // frame.
    dspLocal += frames;
    dspFrames.store(dspLocal, std::memory_order_release);
}

void Mixer::State::RenderVoice(int index, float* into, int frames) {
    Voice& v = voices[index];
    int offset = 0;
    if (v.waiting) {
        // With dspLocal 1000 and 512 frames, a start at 1512 waits for the next chunk, 1200 gives
        // offset 200, and a start already past gives 0.
        if (v.startAt >= dspLocal + frames) return;
        offset = static_cast<int>(std::max<Frames>(0, v.startAt - dspLocal));
        v.waiting = false;
    }
    const Frames length = v.clip->FrameCount();
    // One chunk may cross the loop point: at position 90 of 100 with 30 frames to fill, 10 are
    // copied, the position wraps, and 20 follow.
    while (offset < frames) {
        if (v.position >= length) {
            if (!v.loop || length == 0) break;
            v.position = 0;
        }
        const int count = static_cast<int>(std::min<Frames>(frames - offset, length - v.position));
        const float* from = v.clip->Samples() + v.position * kChannels;
        float* to = into + static_cast<std::ptrdiff_t>(offset) * kChannels;
        for (int i = 0; i < count * kChannels; ++i) to[i] = from[i] * v.volume;
        offset += count;
        v.position += count;
    }
    // Catches a clip that ends exactly on the chunk's edge, so its ending is published now and not
    // a chunk later. An empty clip ends here even when looping.
    if (v.position >= length) {
        if (v.loop && length > 0) {
            v.position = 0;
        } else {
            v.playing = false;
            v.position = 0;
            published[index].endedGeneration.store(v.generation, std::memory_order_release);
        }
    }
    published[index].position.store(v.position, std::memory_order_relaxed);
}

void Mixer::State::RunFilters(int index, float* samples, int frames) {
    Voice& v = voices[index];
    const FilterBuffer buffer{.samples = {samples, static_cast<std::size_t>(frames) * kChannels}, .dspFrame = dspLocal};
    for (int slot = 0; slot < kMaxFiltersPerVoice; ++slot) {
        AudioFilter* filter = v.filters[slot];
        if (!filter) continue;
        try {
            filter->Process(buffer);
        } catch (...) {
            // The exception must not leave the audio callback. Clearing the slot keeps the filter
            // from running again, and the bit leaves logging and freeing to Update.
            v.filters[slot] = nullptr;
            published[index].failedFilters.fetch_or(1u << slot, std::memory_order_release);
        }
    }
}

}  // namespace zv::audio
