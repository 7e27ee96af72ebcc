#include "content/chart/chart_linters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/chart/chart.h"
#include "content/chart/game_time_text.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa_zorv.h"
#include "content/chart/parsa_zorv_exception.h"
#include "content/chart/snake_event_group.h"

namespace zv {
namespace {

constexpr double kDuplicateWindow = 0.01;  // seconds
constexpr double kFakeDoubleWindow = 0.001;
constexpr float kEdgeNearFactor = 0.25f;
constexpr float kSpaceNearDivisor = 7.0f;

struct TimedNote {
    double time;
    const NoteEvent* note;
};

// The chart's notes sorted by time. Equal times keep the order the notes were added; a time that is not a
// number sorts last, so the sort always has a strict order to work with.
std::vector<TimedNote> SortedByTime(const ParsaZorv& context) {
    std::vector<TimedNote> notes;
    notes.reserve(context.chart->noteEvents.size());
    for (const NoteEvent* note : context.chart->noteEvents) {
        notes.push_back({ParsaZorvException::NoteTime(context, *note), note});
    }
    std::stable_sort(notes.begin(), notes.end(), [](const TimedNote& a, const TimedNote& b) {
        if (std::isnan(a.time) || std::isnan(b.time)) return !std::isnan(a.time) && std::isnan(b.time);
        return a.time < b.time;
    });
    return notes;
}

// Adds warnings up to the limit; false once the limit is reached and the closing warning written.
class WarningSink {
public:
    explicit WarningSink(ParsaZorv& context) : context_(context) {}

    bool Add(std::string_view prefix, double time, std::size_t repeat = 1) {
        for (std::size_t i = 0; i < repeat; ++i) {
            if (written_ == kLinterWarningLimit) {
                context_.warnings.push_back(fmt::format(
                    "Warning: PA1099 more than {} warnings of one check; the rest are left out", kLinterWarningLimit));
                full_ = true;
                return false;
            }
            context_.warnings.push_back(std::string(prefix) + ToGameStringRepr(time));
            ++written_;
        }
        return true;
    }
    [[nodiscard]] bool full() const { return full_; }

private:
    ParsaZorv& context_;
    std::size_t written_ = 0;
    bool full_ = false;
};

// Near pairs of notes are found through a grid whose cells are a little wider than the distance at which notes
// count as near, so a near pair is at most one cell apart (the margin is far above any rounding). Every note then
// meets only the notes in the 3 (edge) or 3 by 3 (space) cells around it. A cell holds at most 2 (edge) or 4
// (space) notes of one class that are not near one another, so a window crowded with notes that raise no
// warning still costs a few tests a note, and warnings are capped: the scan stays linear.
constexpr float kCellShare = 1.001f;
constexpr int kCellReach = 1;

struct CellKey {
    int cls;  // 0..7: kind * 4 + edge for edge notes; 8 + kind for space notes
    double cx;
    double cy;
    bool operator==(const CellKey&) const = default;
};

struct CellKeyHash {
    std::size_t operator()(const CellKey& key) const noexcept {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, &key.cx, sizeof x);
        std::memcpy(&y, &key.cy, sizeof y);
        return std::hash<std::uint64_t>{}(x * 0x9e3779b97f4a7c15ull ^ (y + 0x632be59bd9b4e019ull) ^
                                          static_cast<std::uint64_t>(key.cls));
    }
};

struct Bucket {
    std::vector<std::size_t> items;  // indices into the sorted notes, ascending
    std::size_t head = 0;            // items before it have left the window
};

float EdgeNearDistance(const EdgedNoteEvent& a, const EdgedNoteEvent& b) {
    return (a.W() + b.W()) * kEdgeNearFactor;
}

// The cell a coordinate falls in. Adding 0.0 turns -0 into +0, so both zeros share a cell.
double Cell(float value, float size) {
    return std::floor(static_cast<double>(value) / size) + 0.0;
}

struct Placed {
    bool gridded = false;  // snake points and unknown kinds are never near as the first note of a pair
    CellKey key{};
};

Placed PlaceOf(const NoteEvent& note) {
    if (const auto* edged = dynamic_cast<const EdgedNoteEvent*>(&note)) {
        if (edged->kind < 0 || edged->kind > 1 || edged->edge < 0 || edged->edge > 3) return {};
        const float size = EdgeNearDistance(*edged, *edged) * kCellShare;
        return {true, {edged->kind * 4 + edged->edge, Cell(edged->position, size), 0.0}};
    }
    if (dynamic_cast<const SnakeSubEvent*>(&note) != nullptr) return {};
    if (const auto* sky = dynamic_cast<const SkyNoteEvent*>(&note)) {
        if (sky->kind < 0 || sky->kind > 1) return {};
        const float size = sky->W() / kSpaceNearDivisor * kCellShare;
        return {true, {8 + sky->kind, Cell(sky->x, size), Cell(sky->y, size)}};
    }
    return {};
}

}  // namespace

bool NoteSpaceLinter::SpaceClose(const NoteEvent& s1, const NoteEvent& s2) {
    const float reach = s1.W() / kSpaceNearDivisor;
    return std::fabs(s1.X() - s2.X()) < reach && std::fabs(s1.Y() - s2.Y()) < reach;
}

bool NoteSpaceLinter::IsPositionNear(const NoteEvent& bne1, const NoteEvent& bne2) {
    if (const auto* e1 = dynamic_cast<const EdgedNoteEvent*>(&bne1)) {
        const auto* e2 = dynamic_cast<const EdgedNoteEvent*>(&bne2);
        return e2 != nullptr && e1->kind == e2->kind && e1->edge == e2->edge &&
               std::fabs(e1->position - e2->position) < EdgeNearDistance(*e1, *e2);
    }
    if (dynamic_cast<const SnakeSubEvent*>(&bne1) != nullptr) return false;
    if (const auto* s1 = dynamic_cast<const SkyNoteEvent*>(&bne1)) {
        const auto* s2 = dynamic_cast<const SkyNoteEvent*>(&bne2);
        return s2 != nullptr && s1->kind == s2->kind && SpaceClose(*s1, *s2);
    }
    return false;
}

void NoteSpaceLinter::Lint(ParsaZorv& context) {
    const std::vector<TimedNote> notes = SortedByTime(context);
    std::vector<Placed> places;
    places.reserve(notes.size());
    for (const TimedNote& n : notes) places.push_back(PlaceOf(*n.note));

    WarningSink sink(context);
    std::unordered_map<CellKey, Bucket, CellKeyHash> grid;
    std::size_t windowEnd = 0;  // notes before it have entered the grid
    std::vector<CellKey> around;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double limit = notes[i].time + kDuplicateWindow;
        while (windowEnd < notes.size() && (windowEnd <= i || !(notes[windowEnd].time > limit))) {
            if (places[windowEnd].gridded) grid[places[windowEnd].key].items.push_back(windowEnd);
            ++windowEnd;
        }
        if (!places[i].gridded) continue;
        const CellKey& key = places[i].key;
        Bucket& own = grid[key];
        own.head += 1;  // i is the first note of its cell still in the window
        if (own.head == own.items.size()) {
            own.items.clear();
            own.head = 0;
        }

        around.clear();
        const int reachY = key.cls < 8 ? 0 : kCellReach;
        for (int dx = -kCellReach; dx <= kCellReach; ++dx) {
            for (int dy = -reachY; dy <= reachY; ++dy) {
                const CellKey near{key.cls, key.cx + dx, key.cy + dy};
                if (std::find(around.begin(), around.end(), near) == around.end()) around.push_back(near);
            }
        }
        std::size_t count = 0;
        for (const CellKey& cell : around) {
            const auto found = grid.find(cell);
            if (found == grid.end()) continue;
            const Bucket& bucket = found->second;
            for (std::size_t k = bucket.head; k < bucket.items.size(); ++k) {
                if (IsPositionNear(*notes[i].note, *notes[bucket.items[k]].note)) ++count;
            }
        }
        if (!sink.Add("Warning: PA1000 possible duplicate notes found at ", notes[i].time, count)) return;
    }
}

void IsolatedSnakeSubLinter::Lint(ParsaZorv& context) {
    WarningSink sink(context);
    for (const SnakeEventGroup* snake : context.chart->snakes) {
        if (snake->subs.size() != 1) continue;
        if (!sink.Add("Warning: PA1001 isolated snake sub found at ",
                      ParsaZorvException::NoteTime(context, **snake->subs.begin()))) {
            return;
        }
    }
}

void NoteTimeLinter::Lint(ParsaZorv& context) {
    const std::vector<TimedNote> notes = SortedByTime(context);
    WarningSink sink(context);
    std::size_t sameEnd = 0;    // first note after i whose time differs from i's
    std::size_t windowEnd = 0;  // first note after i beyond the window
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double time = notes[i].time;
        const double limit = time + kFakeDoubleWindow;
        sameEnd = std::max(sameEnd, i + 1);
        while (sameEnd < notes.size() && notes[sameEnd].time == time) ++sameEnd;
        windowEnd = std::max(windowEnd, sameEnd);
        while (windowEnd < notes.size() && !(notes[windowEnd].time > limit)) ++windowEnd;
        // Pairs exactly at one time are one chord, not a fake double.
        if (windowEnd > sameEnd &&
            !sink.Add("Warning: PA1002 possible 'fake double' notes found at ", time, windowEnd - sameEnd)) {
            return;
        }
    }
}

}  // namespace zv
