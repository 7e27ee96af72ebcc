/*
 * Catches the mixer up with a clock, rendering into a buffer nobody reads.
 */
#include "engine/audio/audio_pump.h"

#include <algorithm>

#include "base/clock.h"
#include "engine/audio/mixer.h"

namespace zv::audio {

AudioPump::AudioPump(Mixer& mixer, const Clock& clock, int bufferFrames)
    : mixer_(mixer),
      clock_(clock),
      bufferFrames_(std::clamp(bufferFrames, 1, kMaxBufferFrames)),
      clockStart_(clock.Seconds()) {}

int AudioPump::Pump() {
    const double elapsed = std::max(0.0, clock_.Seconds() - clockStart_);
    const Frames due = SecondsToFrames(elapsed);  // to the nearest frame: a clock reading carries rounding noise
    int buffers = 0;
    // Totals are compared, so remainders carry over: at 25 ms 1200 frames are due, two buffers of
    // 512 are rendered and 176 frames wait.
    while (rendered_ + bufferFrames_ <= due) {
        mixer_.Render(sink_.data(), bufferFrames_);
        rendered_ += bufferFrames_;
        ++buffers;
    }
    return buffers;
}

}  // namespace zv::audio
