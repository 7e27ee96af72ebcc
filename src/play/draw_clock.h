// The play's draw clock: the song position less the chart's offset and the player's audio offset, plus the video
// offset; computed on every read and never set. The judge clock is the same without the video offset.
#pragma once
#include "core/util/env_var.h"

#include <functional>

namespace zv {

class RootTimeVar final : public EnvVar<float> {
public:
    // `audioTime`: the song clock; `chartOffset`: the current chart's offset, read at every read.
    RootTimeVar(std::function<float()> audioTime, std::function<double()> chartOffset, float extraOffset,
                const float& drawOffset);

    [[nodiscard]] float Value() const override;
    // The draw clock follows the song only.
    EnvVar& Set(float) override { return *this; }

    [[nodiscard]] float ExtraOffset() const { return extraOfs_; }
    [[nodiscard]] float JudgeTime() const { return Value() - drawOffset_; }

private:
    std::function<float()> audioTime_;
    std::function<double()> chartOffset_;
    float extraOfs_;
    const float& drawOffset_;
};

}  // namespace zv
