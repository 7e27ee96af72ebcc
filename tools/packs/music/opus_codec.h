// Ogg Opus files in memory: the build encodes its renders with them and checks what a player will decode.
#pragma once

#include <string>
#include <string_view>

namespace zv::packs::music {

struct Pcm;

// Encodes 48 kHz stereo at `bitsPerSecond`. The same samples always give the same bytes. The stream's pre-skip
// tells a decoder how many leading samples to drop, so decoded sample 0 is the input's sample 0.
[[nodiscard]] std::string EncodeOggOpus(const Pcm& pcm, int bitsPerSecond);

// Decodes an Ogg Opus file to 48 kHz interleaved stereo, dropping the pre-skip as a player does.
// Throws std::runtime_error on a damaged stream.
[[nodiscard]] Pcm DecodeAudio(std::string_view bytes);

}  // namespace zv::packs::music
