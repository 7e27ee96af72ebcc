#include "content/chart/chart_commands.h"

#include "content/catalogue/game_constants.h"
#include "content/chart/beat_shift_event.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa.h"
#include "content/chart/parsa_zorv.h"
#include "content/chart/snake_event_group.h"
#include "content/chart/speed_change_event.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace zv {
namespace {

// Tempos closer to 0 than this would put note times beyond any range; 0 itself would make them infinite.
constexpr double kLeastTempo = 1e-6;
// How far a note may stand outside the field before a warning; the limits are the floats nearest to these.
constexpr float kFieldLow = -0.002f;
constexpr float kHeightHigh = 9.002f;
constexpr float kWidthHigh = 12.002f;
constexpr int kSpeedCurveOrder = 2;

ParsaZorvException Failure(const ParsaZorv& context, std::string_view code, std::string_view what) {
    return ParsaZorvException(fmt::format("Error: {} {}, at {}", code, what, context.PlaceString()));
}

int NotePulse(const ParsaZorv& context, std::string_view name, int tick) {
    const std::int64_t pulse = std::int64_t{context.pulseOffset} + tick;
    if (pulse < INT32_MIN || pulse > INT32_MAX) {
        throw Failure(context, "PA0006",
                      fmt::format("pulse out of range in command {}: {} + {}", name, context.pulseOffset, tick));
    }
    return static_cast<int>(pulse);
}

int BarPulses(const ParsaZorv& context, std::string_view name, int beatsPerBar) {
    const std::int64_t ppb = std::int64_t{beatsPerBar} * PPQ;
    if (ppb < INT32_MIN || ppb > INT32_MAX) {
        throw Failure(context, "PA0006", fmt::format("bar length out of range in command {}: {} beats", name, beatsPerBar));
    }
    return static_cast<int>(ppb);
}

void CheckTempo(const ParsaZorv& context, std::string_view name, double bpm) {
    if (std::fabs(bpm) < kLeastTempo) {
        throw Failure(context, "PA0007", fmt::format("tempo out of range in command {}: {}", name, bpm));
    }
}

float HighLimit(int length) { return length == kFieldWidth ? kWidthHigh : kHeightHigh; }

void WarnIfOutside(ParsaZorv& context, const NoteEvent& note, std::string_view name, float value, int length) {
    if (value < kFieldLow || value > HighLimit(length)) {
        context.warnings.push_back(ParsaZorvException::WarnOOR(context, note, name, value));
    }
}

template <class Note>
void SetCommonFields(ParsaZorv& context, Note& note, std::string_view name, int tick, bool cv, int tsl, bool fake) {
    note.pulse = NotePulse(context, name, tick);
    note.chart = context.chart.get();
    note.specialCV = cv;
    note.specialTSL = tsl;
    if (fake) note.AddFlag(NoteFlags::NoJudge);
}

void AddBeatShift(ParsaZorv& context, std::string_view name, int changePulse, double bpm, int ppb, bool hideBars) {
    CheckTempo(context, name, bpm);
    context.chart->pSystem.AddComponent(
        std::make_shared<BeatShiftEvent>(context.chart.get(), changePulse, bpm, ppb, hideBars));
}

// --- Tempo -------------------------------------------------------------------------------------------------

class InitBeat final : public TypedParsa<void, double, int> {
public:
    std::string_view Name() const override { return "InitBeat"; }
    void Execute(ParsaZorv& c, double bpm, int bpb) override {
        if (c.chart->musicTimeZ.LastBeatShift() != nullptr) throw GameSystemException();
        AddBeatShift(c, Name(), 0, bpm, BarPulses(c, Name(), bpb), false);
    }
};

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
    if (segments.empty() || !(start >= segments.front().start)) {
        throw Failure(c, "PA0202", fmt::format("no beat covers the start time of {}: {}", name, start));
    }
    const std::optional<int> pulse = time.TryTimeToPulse(start);
    if (!pulse) throw Failure(c, "PA0006", fmt::format("pulse out of range in command {}: start time {}", name, start));
    if (segments.back().event->changePulse > *pulse) throw GameSystemException();
    return *pulse;
}

class CreateBeatShift : public TypedParsa<int, double, double, int> {
public:
    std::string_view Name() const override { return "CreateBeatShift"; }
    int Execute(ParsaZorv& c, double start, double bpm, int bpb) override {
        const int pulse = ShiftPulse(c, Name(), start);
        AddBeatShift(c, Name(), pulse, bpm, BarPulses(c, Name(), bpb), false);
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

// --- Chart values ------------------------------------------------------------------------------------------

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

class SpeedChangeQ final : public TypedParsa<void, double, double, float, float, float> {
public:
    std::string_view Name() const override { return "SpeedChangeQ"; }
    void Execute(ParsaZorv& c, double startTime, double duration, float startSpeed, float endSpeed,
                 float curvature) override {
        const SpeedChangeEvent* last = c.chart->musicTimeZ.LastSpeedChange();
        const double previousEnd = last == nullptr ? 0.0 : last->endTime;
        if (previousEnd > startTime) {
            throw ParsaZorvException(fmt::format("Error: PA0200 Start time of {} is smaller than previous: {} < {} at {}",
                                                 Name(), startTime, previousEnd, c.PlaceString()));
        }
        const double endTime = startTime + duration;
        // Depths are single precision: a change beyond its range would have none.
        constexpr double kLatest = std::numeric_limits<float>::max();
        if (!(std::fabs(startTime) <= kLatest && std::fabs(endTime) <= kLatest)) {
            throw Failure(c, "PA0006",
                          fmt::format("time out of range in command {}: {} + {}", Name(), startTime, duration));
        }
        c.chart->pSystem.AddComponent(std::make_shared<SpeedChangeEvent>(
            c.chart.get(), startTime, endTime, startSpeed, endSpeed,
            PowerCurve{static_cast<float>(kSpeedCurveOrder), curvature}));
    }
};

// --- Notes -------------------------------------------------------------------------------------------------

struct NoteStyle {
    bool specialCV = false;
    int specialTSL = 0;
    bool fake = false;
};

class EdgeNote final : public TypedParsa<void, int, int, float, int> {
public:
    explicit EdgeNote(NoteStyle style) : style_(style) {}
    std::string_view Name() const override { return "EdgeNote"; }
    void Execute(ParsaZorv& c, int kind, int edge, float pos, int tick) override {
        if (edge < 0 || edge >= static_cast<int>(EDGES.size())) throw ParsaZorvException::OOR(c, "edge", edge);
        if (kind != TAP && kind != LINK) throw ParsaZorvException::OOR(c, "kind", kind);
        auto note = std::make_shared<EdgedNoteEvent>();
        note->kind = kind;
        note->edge = edge;
        note->position = pos;
        SetCommonFields(c, *note, Name(), tick, style_.specialCV, style_.specialTSL, style_.fake);
        WarnIfOutside(c, *note, "pos", pos, SideCooSize(edge));
        c.chart->pSystem.AddComponent(std::move(note));
    }

private:
    NoteStyle style_;
};

class SpaceNote final : public TypedParsa<void, int, float, float, int> {
public:
    explicit SpaceNote(NoteStyle style) : style_(style) {}
    std::string_view Name() const override { return "SpaceNote"; }
    void Execute(ParsaZorv& c, int kind, float x, float y, int tick) override {
        if (kind != TAP && kind != LINK) throw ParsaZorvException::OOR(c, "kind", kind);
        auto note = std::make_shared<SkyNoteEvent>();
        note->kind = kind;
        note->x = x;
        note->y = y;
        SetCommonFields(c, *note, Name(), tick, style_.specialCV, style_.specialTSL, style_.fake);
        WarnIfOutside(c, *note, "x", x, kFieldWidth);
        WarnIfOutside(c, *note, "y", y, kFieldHeight);
        c.chart->pSystem.AddComponent(std::move(note));
    }

private:
    NoteStyle style_;
};

class SnakeSubQ final : public TypedParsa<void, float, float, float, int> {
public:
    explicit SnakeSubQ(NoteStyle style) : style_(style) {}
    std::string_view Name() const override { return "SnakeSubQ"; }
    // The curvature is read, and must be a number, but shapes nothing.
    void Execute(ParsaZorv& c, float x, float y, float /*curvature*/, int tick) override {
        if (!c.currentGroup) {
            throw ParsaZorvException(
                fmt::format("Error: PA0213 {} when no snake is active at {}", Name(), c.PlaceString()));
        }
        auto point = std::make_shared<SnakeSubEvent>();
        point->x = x;
        point->y = y;
        SetCommonFields(c, *point, Name(), tick, style_.specialCV, style_.specialTSL, style_.fake);
        WarnIfOutside(c, *point, "x", x, kFieldWidth);
        WarnIfOutside(c, *point, "y", y, kFieldHeight);
        c.currentGroup->AddSub(point.get());
        c.chart->pSystem.AddComponent(std::move(point));
    }

private:
    NoteStyle style_;
};

class BeginSnake final : public TypedParsa<void> {
public:
    std::string_view Name() const override { return "BeginSnake"; }
    void Execute(ParsaZorv& c) override {
        if (c.currentGroup) {
            throw ParsaZorvException("Error: PA0211 BeginSnake when another snake is active at " + c.PlaceString());
        }
        c.currentGroup = std::make_shared<SnakeEventGroup>(c.chart.get());
    }
};

class EndSnake final : public TypedParsa<void> {
public:
    std::string_view Name() const override { return "EndSnake"; }
    void Execute(ParsaZorv& c) override {
        if (!c.currentGroup) {
            throw ParsaZorvException("Error: PA0212 EndSnake when no snake is active at " + c.PlaceString());
        }
        if (c.currentGroup->subs.empty()) {
            throw ParsaZorvException("Error: PA0214 EndSnake for a snake without points at " + c.PlaceString());
        }
        c.chart->pSystem.AddComponent(std::move(c.currentGroup));
        c.currentGroup.reset();
    }
};

}  // namespace

void AddChartCommands(std::map<std::string, std::unique_ptr<Parsa>, std::less<>>& driver) {
    const auto add = [&](std::string name, std::unique_ptr<Parsa> command) {
        driver.emplace(std::move(name), std::move(command));
    };
    add("InitBeat", std::make_unique<InitBeat>());
    add("InitBeatEx", std::make_unique<InitBeatEx>());
    add("CreateBeatShift", std::make_unique<CreateBeatShift>());
    add("CreateBeatShiftEx", std::make_unique<CreateBeatShiftEx>());
    add("BeatShift", std::make_unique<KBeatShift>());
    add("BeatShiftEx", std::make_unique<KBeatShiftEx>());
    add("ActivateBeatShift", std::make_unique<ActivateBeatShift>());
    add("Offset", std::make_unique<Offset>());
    add("StartAt", std::make_unique<StartAt>());
    add("SpeedChangeQ", std::make_unique<SpeedChangeQ>());
    add("BeginSnake", std::make_unique<BeginSnake>());
    add("EndSnake", std::make_unique<EndSnake>());

    // The note commands come in styles: plain, special CV, fake, and the three special TSL kinds.
    struct Variant {
        std::string_view suffix;
        NoteStyle style;
    };
    constexpr Variant kVariants[] = {{"CV", {true, 0, false}},   {"FAKE", {false, 0, true}},
                                     {"TSL_T", {false, 1, false}}, {"TSL_S", {false, 2, false}},
                                     {"TSL_L", {false, 3, false}}};
    add("EdgeNote", std::make_unique<EdgeNote>(NoteStyle{}));
    add("E", std::make_unique<EdgeNote>(NoteStyle{}));
    add("SpaceNote", std::make_unique<SpaceNote>(NoteStyle{}));
    add("S", std::make_unique<SpaceNote>(NoteStyle{}));
    add("SnakeSubQ", std::make_unique<SnakeSubQ>(NoteStyle{}));
    add("SQ", std::make_unique<SnakeSubQ>(NoteStyle{}));
    for (const Variant& variant : kVariants) {
        add("E" + std::string(variant.suffix), std::make_unique<EdgeNote>(variant.style));
        add("S" + std::string(variant.suffix), std::make_unique<SpaceNote>(variant.style));
        add("SQ" + std::string(variant.suffix), std::make_unique<SnakeSubQ>(variant.style));
    }
}

}  // namespace zv
