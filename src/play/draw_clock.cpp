/*
 * Derives the draw time from live sources; `drawOffset_` is a reference, so what it refers to must
 * outlive the clock.
 */
#include "play/draw_clock.h"

namespace zv {

RootTimeVar::RootTimeVar(std::function<float()> audioTime, std::function<double()> chartOffset, float extraOffset,
                         const float& drawOffset)
    : EnvVar<float>(nullptr, 0.0f),
      audioTime_(std::move(audioTime)),
      chartOffset_(std::move(chartOffset)),
      extraOfs_(extraOffset),
      drawOffset_(drawOffset) {}

// Every term is summed in single precision.
float RootTimeVar::Value() const {
    // Song at 10, chart offset 0.2, extra 0.05, video offset 0.03: 9.78.
    return audioTime_() - static_cast<float>(chartOffset_()) - extraOfs_ + drawOffset_;
}

}  // namespace zv
