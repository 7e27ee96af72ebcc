// Decodes a whole sound file (Opus in Ogg or WebM, WAV, and whatever else FFmpeg reads) into a clip in the
// mixer's format. Slow: call it off the game thread (ClipLoader does). A damaged file gives an error, never a clip
// of noise, and the error is logged.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace zv::audio {

class MediaInput;

struct DecodeError {
    std::string message;
};

using DecodeResult = std::variant<ClipPtr, DecodeError>;

[[nodiscard]] DecodeResult DecodeAudio(std::shared_ptr<const std::vector<std::byte>> bytes, std::string name);
[[nodiscard]] DecodeResult DecodeAudioFile(const std::filesystem::path& path);

// The best sound stream of an opened input, whole. Throws MediaError.
[[nodiscard]] ClipPtr DecodeSoundTrack(MediaInput& input);

}  // namespace zv::audio
