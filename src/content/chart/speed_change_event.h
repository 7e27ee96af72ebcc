// One change of the scroll speed: from `startTime` to `endTime` (seconds) the speed moves from `startSpeed` to
// `endSpeed` along `curve`, and stays at `endSpeed` until the next change. Depth is seconds of travel at speed 1.
#pragma once

#include <cstdint>
#include <memory>

#include "content/chart/p_component.h"
#include "content/chart/power_curve.h"

namespace zv {

class Chart;

class SpeedChangeEvent final : public PComponent {
public:
    SpeedChangeEvent(Chart* chart, double startTime, double endTime, float startSpeed, float endSpeed,
                     PowerCurve curve);

    void PreEnable() override;
    void OnDisable() override;
    [[nodiscard]] std::shared_ptr<PComponent> Clone() const override;

    // Depth travelled from the start of the change to `time` (the integral of the speed), plus the impulse.
    // A change of no duration travels nothing: its speed jumps to endSpeed at that instant.
    [[nodiscard]] float Movement(double time) const;
    [[nodiscard]] float TotalMovement() const { return Movement(endTime); }
    // Progress through the change, 0 at its start and 1 at its end (not clamped); 1 for a change of no duration.
    [[nodiscard]] float Progress(double time) const;
    [[nodiscard]] float ScaleWST(float s, double time) const;

    // Speed-map order: by start time, then by creation.
    friend bool operator<(const SpeedChangeEvent& a, const SpeedChangeEvent& b) {
        return a.startTime != b.startTime ? a.startTime < b.startTime : a.vTimeStamp < b.vTimeStamp;
    }

    Chart* chart = nullptr;
    double startTime = 0.0;
    double endTime = 0.0;
    float startSpeed = 1.0f;
    float endSpeed = 1.0f;
    PowerCurve curve;
    float impulse = 0.0f;         // a depth jump at the start, in seconds at startSpeed; no chart command sets it
    std::int64_t vTimeStamp = 0;  // creation number, shared by every chart of the process
};

}  // namespace zv
