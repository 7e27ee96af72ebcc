// A picture of the screen as the next frame is drawn, for the screens that hand one on (the share sheet). The host
// answers every waiting request once that frame is on the screen; where nothing is drawn the answer is none.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zv {

class RenderDevice;

struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA8 rows, top row first
};

class FrameCapture {
public:
    using Done = std::function<void(std::optional<CapturedFrame>)>;

    // `done` runs on the game thread after the next frame is drawn.
    void Request(Done done) { waiting_.push_back(std::move(done)); }
    [[nodiscard]] bool Pending() const { return !waiting_.empty(); }
    // Reads the drawn frame from `device` (none: nothing is drawn here) and answers every waiting request.
    void Fulfil(const RenderDevice* device, int width, int height);

private:
    std::vector<Done> waiting_;
};

}  // namespace zv
