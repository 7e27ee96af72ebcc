/*
 * Holds one speed change of a chart and converts a time into travelled depth. Enabling adds the
 * event to the chart's musicTimeZ and disabling takes it out again, so the chart pointer must be
 * valid at both moments.
 */
#include "content/chart/speed_change_event.h"

#include <atomic>

#include "content/chart/chart.h"

namespace zv {
namespace {

std::atomic<std::int64_t> speedChangesCreated{0};

}  // namespace

SpeedChangeEvent::SpeedChangeEvent(Chart* chart, double startTime, double endTime, float startSpeed, float endSpeed,
                                   PowerCurve curve)
    : chart(chart),
      startTime(startTime),
      endTime(endTime),
      startSpeed(startSpeed),
      endSpeed(endSpeed),
      curve(curve),
      vTimeStamp(++speedChangesCreated) {}

void SpeedChangeEvent::PreEnable() {
    chart->musicTimeZ.AddSpeedChange(this);
}
void SpeedChangeEvent::OnDisable() {
    chart->musicTimeZ.RemoveSpeedChange(this);
}

// The copy keeps the creation number, so a clone and its source with the same start time rank as
// equivalent.
std::shared_ptr<PComponent> SpeedChangeEvent::Clone() const {
    return std::make_shared<SpeedChangeEvent>(*this);
}

float SpeedChangeEvent::Progress(double time) const {
    if (endTime == startTime) return 1.0f;
    return static_cast<float>((time - startTime) / (endTime - startTime));
}

float SpeedChangeEvent::Movement(double time) const {
    const float sinceStart = static_cast<float>(time - startTime);
    const float jump = impulse * startSpeed;
    if (endTime == startTime) return jump + startSpeed * sinceStart;
    const float duration = static_cast<float>(endTime - startTime);
    // If the curve's area up to the end were 0.5, going from speed 1 to 3 over 2 seconds would
    // give 0.5 * 2 * 2 + 1 * 2 = 4.
    return jump + curve.Integrate(Progress(time)) * duration * (endSpeed - startSpeed) + startSpeed * sinceStart;
}

float SpeedChangeEvent::ScaleWST(float s, double time) const {
    return (endSpeed - startSpeed) * s + startSpeed * static_cast<float>(time - startTime);
}

}  // namespace zv
