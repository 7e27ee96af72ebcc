// Makes small sound and video files at test time with FFmpeg's encoders, so that no media is kept in the tree.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv::testing {

struct SoundSpec {
    std::string codec = "pcm_s16le";  // an FFmpeg encoder name: "pcm_s16le", "libopus"
    int sampleRate = 48000;
    int channels = 2;
    std::vector<float> samples;  // interleaved
};

struct PictureSpec {
    std::string codec = "libvpx";  // "libvpx" (VP8) or "libvpx-vp9"
    int width = 64;
    int height = 48;
    int frameCount = 10;
    int fps = 10;
};

// The grey level of frame `index` of a written video (every frame is one flat grey).
[[nodiscard]] int GreyOfFrame(int index);

// `container` is an FFmpeg muxer name: "wav", "ogg", "webm".
void WriteMedia(const std::filesystem::path& path, const std::string& container, const std::optional<SoundSpec>& sound,
                const std::optional<PictureSpec>& picture = std::nullopt);

// A sine of `frames` frames on every channel.
[[nodiscard]] std::vector<float> Sine(int frames, int channels, float hz, float amplitude, int sampleRate = 48000);

[[nodiscard]] std::vector<std::byte> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes);

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace zv::testing
