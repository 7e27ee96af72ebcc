// The commands of tempo, speed and the chart's own values.
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "content/chart/beat_shift_event.h"
#include "content/chart/chart.h"
#include "content/chart/chart_command_support.h"
#include "content/chart/parsa.h"
#include "content/chart/parsa_zorv.h"
#include "content/chart/speed_change_event.h"

namespace zv {
namespace {

// Tempos closer to 0 than this would put note times beyond any range; 0 itself would make them infinite.
constexpr double kLeastTempo = 1e-6;
constexpr int kSpeedCurveOrder = 2;

// Widening to 64 bits before the multiplication lets an oversized bar be detected instead of
// overflowing int. Zero and negative beat counts pass this check.
int BarPulses(const ParsaZorv& context, std::string_view name, int beatsPerBar) {
    const std::int64_t ppb = std::int64_t{beatsPerBar} * PPQ;
    if (ppb < INT32_MIN || ppb > INT32_MAX) {
        throw CommandFailure(context, "PA0006",
                             fmt::format("bar length out of range in command {}: {} beats", name, beatsPerBar));
    }
    return static_cast<int>(ppb);
}

// Compares the magnitude, so a negative tempo such as -120 passes while 0 and 0.0000005 are
// refused.
void CheckTempo(const ParsaZorv& context, std::string_view name, double bpm) {
    if (std::fabs(bpm) < kLeastTempo) {
        throw CommandFailure(context, "PA0007", fmt::format("tempo out of range in command {}: {}", name, bpm));
    }
}

// The commands that create a beat shift all end here. The tempo is checked before the event
// exists, so a refused tempo adds nothing to the chart.
void AddBeatShift(ParsaZorv& context, std::string_view name, int changePulse, double bpm, int ppb, bool hideBars) {
    CheckTempo(context, name, bpm);
    context.chart->pSystem.AddComponent(
        std::make_shared<BeatShiftEvent>(context.chart.get(), changePulse, bpm, ppb, hideBars));
}

class InitBeat final : public TypedParsa<void, double, int> {
public:
    std::string_view Name() const override { return "InitBeat"; }
    void Execute(ParsaZorv& c, double bpm, int bpb) override {
        // The initial beat has to be the first shift, at pulse 0, so the command throws once any
        // shift exists.
        if (c.chart->musicTimeZ.LastBeatShift() != nullptr) throw GameSystemException();
        AddBeatShift(c, Name(), 0, bpm, BarPulses(c, Name(), bpb), false);
    }
};

// Takes the bar length directly in pulses, so it needs no conversion through BarPulses. Bars are
// hidden only for a hideBars above 0.
class InitBeatEx final : public TypedParsa<void, double, int, int> {
public:
    std::string_view Name() const override { return "InitBeatEx"; }
    void Execute(ParsaZorv& c, double bpm, int ppb, int hideBars) override {
        if (c.chart->musicTimeZ.LastBeatShift() != nullptr) throw GameSystemException();
        AddBeatShift(c, Name(), 0, bpm, ppb, hideBars > 0);
    }
};

// The pulse at which a beat shift by time starts, checked against the last beat shift.
int ShiftPulse(const ParsaZorv& c, std::string_view name, double start) {
    const MusicTimeZ& time = c.chart->musicTimeZ;
    const std::vector<MusicTimeZ::Segment>& segments = time.BeatShifts();
    // The empty test comes first because front() needs an element. Writing the comparison as a
    // negated >= also refuses a start time that is NaN.
    if (segments.empty() || !(start >= segments.front().start)) {
        throw CommandFailure(c, "PA0202", fmt::format("no beat covers the start time of {}: {}", name, start));
    }
    const std::optional<int> pulse = time.TryTimeToPulse(start);
    if (!pulse)
        throw CommandFailure(c, "PA0006", fmt::format("pulse out of range in command {}: start time {}", name, start));
    // Shifts are appended in pulse order. A pulse equal to the last shift's is accepted; with the
    // last shift at pulse 960, a start that converts to 959 throws.
    if (segments.back().event->changePulse > *pulse) throw GameSystemException();
    return *pulse;
}

class CreateBeatShift : public TypedParsa<int, double, double, int> {
public:
    std::string_view Name() const override { return "CreateBeatShift"; }
    int Execute(ParsaZorv& c, double start, double bpm, int bpb) override {
        const int pulse = ShiftPulse(c, Name(), start);
        AddBeatShift(c, Name(), pulse, bpm, BarPulses(c, Name(), bpb), false);
        // Numbers count from the shift after the initial one, which itself is -1. With the initial
        // beat and one new shift the count is 2 and the result 0. The count must already include
        // the new shift here.
        return c.chart->musicTimeZ.BeatShiftCount() - 2;
    }
};

class CreateBeatShiftEx : public TypedParsa<int, double, double, int, int> {
public:
    std::string_view Name() const override { return "CreateBeatShiftEx"; }
    int Execute(ParsaZorv& c, double start, double bpm, int ppb, int hideBars) override {
        const int pulse = ShiftPulse(c, Name(), start);
        AddBeatShift(c, Name(), pulse, bpm, ppb, hideBars > 0);
        return c.chart->musicTimeZ.BeatShiftCount() - 2;
    }
};

// Sets the context's pulse offset to the start pulse of the numbered shift. A number is one below
// the position in the list, hence index + 1: with three shifts, -1, 0 and 1 are valid and pick
// positions 0, 1 and 2. With no shift every index is refused, as the upper limit is then -2.
void Activate(ParsaZorv& c, int index) {
    const int count = c.chart->musicTimeZ.BeatShiftCount();
    if (index < -1 || index > count - 2) {
        throw ParsaZorvException(fmt::format("Error: PA0201 Beatshift index is out of range: {}, min -1 max {} at {}",
                                             index, count, c.PlaceString()));
    }
    c.pulseOffset = c.chart->musicTimeZ.BeatShifts()[index + 1].event->changePulse;
}

class KBeatShift final : public CreateBeatShift {
public:
    std::string_view Name() const override { return "BeatShift"; }
    int Execute(ParsaZorv& c, double start, double bpm, int bpb) override {
        // The qualified call runs the base version without dispatching back here, while Name()
        // inside it still resolves to this class, so failures report BeatShift. The number
        // returned is the newest shift's, which Activate then selects.
        const int number = CreateBeatShift::Execute(c, start, bpm, bpb);
        Activate(c, number);
        return number;
    }
};

class KBeatShiftEx final : public CreateBeatShiftEx {
public:
    std::string_view Name() const override { return "BeatShiftEx"; }
    int Execute(ParsaZorv& c, double start, double bpm, int ppb, int hideBars) override {
        const int number = CreateBeatShiftEx::Execute(c, start, bpm, ppb, hideBars);
        Activate(c, number);
        return number;
    }
};

class ActivateBeatShift final : public TypedParsa<void, int> {
public:
    std::string_view Name() const override { return "ActivateBeatShift"; }
    void Execute(ParsaZorv& c, int index) override { Activate(c, index); }
};

class Offset final : public TypedParsa<void, double> {
public:
    std::string_view Name() const override { return "Offset"; }
    void Execute(ParsaZorv& c, double seconds) override { c.chart->offset = seconds; }
};

class StartAt final : public TypedParsa<double, double> {
public:
    std::string_view Name() const override { return "StartAt"; }
    double Execute(ParsaZorv& c, double time) override {
        c.chart->startAt = time;
        return time;
    }
};

// Appends a speed change whose curve has a fixed order; only the curvature comes from the command.
// The checks run before the event is created, so a refused command adds nothing.
class SpeedChangeQ final : public TypedParsa<void, double, double, float, float, float> {
public:
    std::string_view Name() const override { return "SpeedChangeQ"; }
    void Execute(ParsaZorv& c, double startTime, double duration, float startSpeed, float endSpeed,
                 float curvature) override {
        const SpeedChangeEvent* last = c.chart->musicTimeZ.LastSpeedChange();
        // With no earlier change the limit is 0, so the first one cannot start before time 0.
        // Touching is allowed: after a change that ends at 4.0, a start of 4.0 passes and 3.9
        // throws.
        const double previousEnd = last == nullptr ? 0.0 : last->endTime;
        if (previousEnd > startTime) {
            throw ParsaZorvException(
                fmt::format("Error: PA0200 Start time of {} is smaller than previous: {} < {} at {}", Name(), startTime,
                            previousEnd, c.PlaceString()));
        }
        const double endTime = startTime + duration;
        // Depths are single precision: a change beyond its range would have none.
        constexpr double kLatest = std::numeric_limits<float>::max();
        // The negated form also catches NaN, and an endTime that overflowed to infinity fails the
        // <= test.
        if (!(std::fabs(startTime) <= kLatest && std::fabs(endTime) <= kLatest)) {
            throw CommandFailure(c, "PA0006",
                                 fmt::format("time out of range in command {}: {} + {}", Name(), startTime, duration));
        }
        c.chart->pSystem.AddComponent(
            std::make_shared<SpeedChangeEvent>(c.chart.get(), startTime, endTime, startSpeed, endSpeed,
                                               PowerCurve{static_cast<float>(kSpeedCurveOrder), curvature}));
    }
};

}  // namespace

// The command classes are local to this source file, so other code obtains them through these
// factories. Each call builds a new object and passes its ownership to the caller.
std::unique_ptr<Parsa> MakeInitBeat() {
    return std::make_unique<InitBeat>();
}
std::unique_ptr<Parsa> MakeInitBeatEx() {
    return std::make_unique<InitBeatEx>();
}
std::unique_ptr<Parsa> MakeCreateBeatShift() {
    return std::make_unique<CreateBeatShift>();
}
std::unique_ptr<Parsa> MakeCreateBeatShiftEx() {
    return std::make_unique<CreateBeatShiftEx>();
}
std::unique_ptr<Parsa> MakeKBeatShift() {
    return std::make_unique<KBeatShift>();
}
std::unique_ptr<Parsa> MakeKBeatShiftEx() {
    return std::make_unique<KBeatShiftEx>();
}
std::unique_ptr<Parsa> MakeActivateBeatShift() {
    return std::make_unique<ActivateBeatShift>();
}
std::unique_ptr<Parsa> MakeOffset() {
    return std::make_unique<Offset>();
}
std::unique_ptr<Parsa> MakeStartAt() {
    return std::make_unique<StartAt>();
}
std::unique_ptr<Parsa> MakeSpeedChangeQ() {
    return std::make_unique<SpeedChangeQ>();
}

}  // namespace zv
