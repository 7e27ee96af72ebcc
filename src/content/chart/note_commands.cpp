// The commands that add notes and snakes.
#include <fmt/format.h>

#include <cstdint>

#include "content/catalogue/game_constants.h"
#include "content/chart/chart.h"
#include "content/chart/chart_command_support.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa.h"
#include "content/chart/parsa_zorv.h"
#include "content/chart/snake_event_group.h"

namespace zv {
namespace {

// How far a note may stand outside the field before a warning; the limits are the floats nearest to these.
constexpr float kFieldLow = -0.002f;
constexpr float kHeightHigh = 9.002f;
constexpr float kWidthHigh = 12.002f;

// Adds the command's tick to the parser's running offset in 64 bits, so an overflow is caught
// instead of wrapping. An offset of 2147483000 with a tick of 1000 makes 2147484000, above the
// 32-bit limit of 2147483647, and fails with PA0006.
int NotePulse(const ParsaZorv& context, std::string_view name, int tick) {
    const std::int64_t pulse = std::int64_t{context.pulseOffset} + tick;
    if (pulse < INT32_MIN || pulse > INT32_MAX) {
        throw CommandFailure(context, "PA0006",
                             fmt::format("pulse out of range in command {}: {} + {}", name, context.pulseOffset, tick));
    }
    return static_cast<int>(pulse);
}

// Only the exact field width selects the width limit; every other length gets the height limit.
float HighLimit(int length) {
    return length == kFieldWidth ? kWidthHigh : kHeightHigh;
}

// A coordinate outside the field is not an error: the warning is recorded and the caller still
// adds the note. Across the width, 12.001 passes quietly and 12.01 warns.
void WarnIfOutside(ParsaZorv& context, const NoteEvent& note, std::string_view name, float value, int length) {
    if (value < kFieldLow || value > HighLimit(length)) {
        context.warnings.push_back(ParsaZorvException::WarnOOR(context, note, name, value));
    }
}

// Fills what all three note commands share. It can throw through NotePulse, so the callers run it
// before the note is handed to the chart, and a failing command adds nothing. The chart pointer is
// a plain one that does not own the chart; the note's registration, timing and view methods all
// read through it.
void SetCommonFields(ParsaZorv& context, NoteEvent& note, std::string_view name, int tick, NoteStyle style) {
    note.pulse = NotePulse(context, name, tick);
    note.chart = context.chart.get();
    note.specialCV = style.specialCV;
    note.specialTSL = style.specialTSL;
    if (style.fake) note.AddFlag(NoteFlags::NoJudge);
}

// The template arguments after `void` match the parameters of Execute in type and order, so the
// two must be changed together. The style is fixed when the command is made and applied to every
// note it adds.
class EdgeNote final : public TypedParsa<void, int, int, float, int> {
public:
    explicit EdgeNote(NoteStyle style) : style_(style) {}
    std::string_view Name() const override { return "EdgeNote"; }
    void Execute(ParsaZorv& c, int kind, int edge, float pos, int tick) override {
        // Checked before SideCooSize is asked about the edge further down.
        if (edge < 0 || edge >= static_cast<int>(EDGES.size())) throw ParsaZorvException::OOR(c, "edge", edge);
        if (kind != TAP && kind != LINK) throw ParsaZorvException::OOR(c, "kind", kind);
        auto note = std::make_shared<EdgedNoteEvent>();
        note->kind = kind;
        note->edge = edge;
        note->position = pos;
        SetCommonFields(c, *note, Name(), tick, style_);
        WarnIfOutside(c, *note, "pos", pos, SideCooSize(edge));
        // Moving empties `note`, so this has to stay the last step, after the range check that
        // reads it.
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
        SetCommonFields(c, *note, Name(), tick, style_);
        // Each coordinate is tested against its own side, so one note can give two warnings.
        WarnIfOutside(c, *note, "x", x, kFieldWidth);
        WarnIfOutside(c, *note, "y", y, kFieldHeight);
        c.chart->pSystem.AddComponent(std::move(note));
    }

private:
    NoteStyle style_;
};

// Adds one point to the snake opened by BeginSnake. There is no kind argument to check, as
// SnakeSubEvent sets its own kind.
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
        SetCommonFields(c, *point, Name(), tick, style_);
        WarnIfOutside(c, *point, "x", x, kFieldWidth);
        WarnIfOutside(c, *point, "y", y, kFieldHeight);
        // The group receives a plain pointer while the shared one goes to the component system.
        // The pointer has to be taken first, since `point` is empty after the move.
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
        // The group stays in the parsing context, where the point commands find it, and joins the
        // chart only at EndSnake. One slot holds it, so snakes cannot nest.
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
        // Throws before the group is released, so a snake without points remains the active one.
        if (c.currentGroup->subs.empty()) {
            throw ParsaZorvException("Error: PA0214 EndSnake for a snake without points at " + c.PlaceString());
        }
        c.chart->pSystem.AddComponent(std::move(c.currentGroup));
        // Leaves the context without a group even if the call above did not take the pointer over;
        // a group left behind would make the next BeginSnake fail.
        c.currentGroup.reset();
    }
};

}  // namespace

std::unique_ptr<Parsa> MakeEdgeNote(NoteStyle style) {
    return std::make_unique<EdgeNote>(style);
}
std::unique_ptr<Parsa> MakeSpaceNote(NoteStyle style) {
    return std::make_unique<SpaceNote>(style);
}
std::unique_ptr<Parsa> MakeSnakeSubQ(NoteStyle style) {
    return std::make_unique<SnakeSubQ>(style);
}
// The snake commands that open and close a group take no style, because style belongs to the
// points.
std::unique_ptr<Parsa> MakeBeginSnake() {
    return std::make_unique<BeginSnake>();
}
std::unique_ptr<Parsa> MakeEndSnake() {
    return std::make_unique<EndSnake>();
}

}  // namespace zv
