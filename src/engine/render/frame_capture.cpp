#include "engine/render/frame_capture.h"

#include "engine/render/render_device.h"

namespace zv {

void FrameCapture::Fulfil(const RenderDevice* device, int width, int height) {
    // A request made while answering waits for the frame after.
    std::vector<Done> answering = std::move(waiting_);
    waiting_.clear();
    std::optional<CapturedFrame> frame;
    if (device && width > 0 && height > 0) frame = CapturedFrame{width, height, device->ReadPixels(0, 0, width, height)};
    for (Done& done : answering) {
        if (done) done(frame);
    }
}

}  // namespace zv
