/*
 * Renders a score by driving FluidSynth from a sorted list of note events. Each voice gets the
 * MIDI channel of its index, and each note becomes an on and an off event placed by PulseSample,
 * the one conversion from score time to samples. The main loop renders audio up to an event's
 * sample, sends the event, and goes on to the next; the tail follows and is faded at its end.
 * Setup has to come first, since programs and controllers must be in place before the first note.
 */
#include "packs/music/render.h"

#include <fluidsynth.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "packs/music/score.h"

namespace zv::packs::music {
namespace {

// Upper bound of one synth call, which also keeps the frame count within an int.
constexpr int kChunkFrames = 4096;
constexpr double kSynthGain = 0.3;  // loudness is set afterwards; this only keeps headroom inside the synth
constexpr int kPolyphony = 512;     // dense chords over long releases; voices beyond this would be cut
constexpr int kGateFrames = 24;     // 0.5 ms: a melodic note ends this early so a repeat of it strikes anew

// Half of a note: `order` is 1 for its start and 0 for its end, and `velocity` matters only for a
// start.
struct Event {
    long long sample;
    int order;  // note-offs before note-ons on the same sample
    int channel;
    int key;
    int velocity;
};

// FluidSynth's log handlers are global to the process, so they are cleared once, however many
// scores are rendered. Failures still show in the return values that RenderScore checks.
void SilenceFluidLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, nullptr, nullptr);
    });
}

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

// Maps 0..1 to a controller value: 0.8 gives 101.6, rounded to 102. Values outside the range are
// clamped.
int MidiValue(float unit) {
    return std::clamp(static_cast<int>(std::lround(unit * 127.0f)), 0, 127);
}

}  // namespace

// The first candidate that exists wins, so the list is in order of preference. The result has its
// symbolic links resolved; it is empty when none is found.
std::filesystem::path FindSoundFont() {
    for (const char* candidate :
         {"/usr/share/sounds/sf3/MuseScore_General_Lite.sf3", "/usr/share/sounds/sf3/MuseScore_General.sf3",
          "/usr/share/sounds/sf2/MuseScore_General_Lite.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) return std::filesystem::canonical(candidate, error);
    }
    return {};
}

// Rounds from the absolute pulse, so errors do not add up along the piece. At 120 bpm pulse 5040
// is 0.5 s, sample 24000.
long long PulseSample(const Score& score, long long pulse) {
    return std::llround(score.Seconds(pulse) * kSampleRate);
}

Pcm RenderScore(const Score& score, const RenderSettings& settings) {
    SilenceFluidLog();
    std::unique_ptr<fluid_settings_t, SettingsDeleter> fluidSettings(new_fluid_settings());
    fluid_settings_setnum(fluidSettings.get(), "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(fluidSettings.get(), "synth.gain", kSynthGain);
    fluid_settings_setint(fluidSettings.get(), "synth.polyphony", kPolyphony);
    fluid_settings_setint(fluidSettings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(fluidSettings.get(), "synth.midi-channels", 16);
    fluid_settings_setint(fluidSettings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(fluidSettings.get(), "synth.chorus.active", 1);
    // Samples are loaded only for the programs selected below, not for the whole font.
    fluid_settings_setint(fluidSettings.get(), "synth.dynamic-sample-loading", 1);
    // Declared after the settings so that it is destroyed before them; FluidSynth needs the
    // settings to outlive the synth.
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(fluidSettings.get()));
    if (!synth) throw std::runtime_error("the synthesiser could not start");
    // One medium hall for every piece; each voice sets how much of it it sends.
    fluid_synth_set_reverb_group_roomsize(synth.get(), -1, 0.55);
    fluid_synth_set_reverb_group_damp(synth.get(), -1, 0.4);
    fluid_synth_set_reverb_group_width(synth.get(), -1, 0.9);
    fluid_synth_set_reverb_group_level(synth.get(), -1, 0.7);
    const int font = fluid_synth_sfload(synth.get(), settings.soundFont.c_str(), 0);
    if (font == FLUID_FAILED)
        throw std::runtime_error(fmt::format("cannot load the sound font {}", settings.soundFont.string()));

    for (std::size_t i = 0; i < score.voices.size(); ++i) {
        const Voice& voice = score.voices[i];
        const int channel = static_cast<int>(i);
        // By MIDI custom only the tenth channel plays drums. Setting the type lets a kit sit on
        // any channel and a melodic voice on the tenth.
        fluid_synth_set_channel_type(synth.get(), channel, voice.kit ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        if (fluid_synth_program_select(synth.get(), channel, font, voice.bank, voice.program) != FLUID_OK) {
            throw std::runtime_error(fmt::format("the sound font has no program {}:{} for voice '{}'", voice.bank,
                                                 voice.program, voice.name));
        }
        // Controllers 7, 10, 91, 93 and 11 are volume, pan, reverb send, chorus send and
        // expression. Pan -1, 0 and 1 give 1, 64 and 127.
        fluid_synth_cc(synth.get(), channel, 7, MidiValue(voice.volume));
        fluid_synth_cc(synth.get(), channel, 10,
                       std::clamp(64 + static_cast<int>(std::lround(voice.pan * 63.0f)), 0, 127));
        fluid_synth_cc(synth.get(), channel, 91, MidiValue(voice.reverb));
        fluid_synth_cc(synth.get(), channel, 93, MidiValue(voice.chorus));
        fluid_synth_cc(synth.get(), channel, 11, 127);
    }

    std::vector<Event> events;
    events.reserve(score.notes.size() * 2);
    for (const Note& note : score.notes) {
        // At 120 bpm a melodic note of one beat from pulse 0 starts at sample 0 and ends at 24000
        // - 24 = 23976. However short the note, its end comes at least one sample after its start.
        const long long on = PulseSample(score, note.pulse);
        // Drum hits ring on their own; melodic notes are gated.
        const long long off = std::max(
            on + 1, PulseSample(score, note.pulse + note.length) - (score.voices[note.voice].kit ? 0 : kGateFrames));
        events.push_back({on, 1, note.voice, note.pitch, note.velocity});
        events.push_back({off, 0, note.voice, note.pitch, 0});
    }
    // Ends sort before starts on the same sample, or the end of one hit would release the next hit
    // on the same key. Channel and key fix the order of the remaining ties.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return std::tie(a.sample, a.order, a.channel, a.key) < std::tie(b.sample, b.order, b.channel, b.key);
    });

    const long long endSample = PulseSample(score, score.endPulse);
    const long long totalFrames = endSample + std::llround(settings.tailSeconds * kSampleRate);
    Pcm pcm;
    pcm.samples.resize(static_cast<std::size_t>(totalFrames) * 2);
    long long written = 0;
    const auto renderTo = [&](long long frame) {
        while (written < frame) {
            const int count = static_cast<int>(std::min<long long>(kChunkFrames, frame - written));
            float* out = pcm.samples.data() + written * 2;
            // Left and right go to the same buffer at offsets 0 and 1 with a stride of 2, which
            // interleaves them.
            fluid_synth_write_float(synth.get(), count, out, 0, 2, out, 1, 2);
            written += count;
        }
    };
    for (const Event& event : events) {
        // Capped so that an event beyond the end cannot make the synth write past the buffer.
        renderTo(std::min(event.sample, totalFrames));
        if (event.order == 1)
            fluid_synth_noteon(synth.get(), event.channel, event.key, event.velocity);
        else
            fluid_synth_noteoff(synth.get(), event.channel, event.key);
    }
    renderTo(totalFrames);

    // A fade longer than the audio starts at its first sample. The gain is squared, so halfway
    // through it is 0.25.
    const long long fadeFrames = std::min(totalFrames, std::llround(settings.fadeSeconds * kSampleRate));
    for (long long i = 0; i < fadeFrames; ++i) {
        const float gain = static_cast<float>(fadeFrames - i) / static_cast<float>(fadeFrames);
        const std::size_t at = static_cast<std::size_t>(totalFrames - fadeFrames + i) * 2;
        pcm.samples[at] *= gain * gain;
        pcm.samples[at + 1] *= gain * gain;
    }
    return pcm;
}

}  // namespace zv::packs::music
