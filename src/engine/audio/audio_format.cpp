/*
 * Turns seconds into mixer frames: 0.5 s becomes 24000.
 */
#include "engine/audio/audio_format.h"

#include <cmath>

namespace zv::audio {

Frames SecondsToFrames(double seconds) {
    return static_cast<Frames>(std::nearbyint(seconds * kSampleRate));
}

}  // namespace zv::audio
