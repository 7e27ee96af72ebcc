/*
 * Builds the timed finger events that drive a play, either by parsing script text or by deriving
 * them from a chart's notes and snakes. Both ways append lines in whatever order they arise and
 * sort them by time at the end, which a reader that only looks at the front of the list depends
 * on.
 */
#include "touch_script.h"

#include <algorithm>
#include <cstdio>
#include <glm/vec2.hpp>
#include <iterator>
#include <sstream>

#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/note_type_mask.h"
#include "content/chart/snake_event_group.h"

namespace zv {
namespace {

constexpr double kTapHold = 0.03;           // a tap's finger lifts this long after it came down
constexpr double kLinkHold = 0.08;          // long enough for the frame that brings the link past the line
constexpr double kSnakeStep = 1.0 / 240.0;  // how often a finger on a snake follows the moving point

// Stability matters: lines with equal times keep the order they were added in, so a finger's down
// stays ahead of its up.
void SortByTime(std::vector<ScriptLine>& lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
}

// The snake's point at `time`, on the segment that holds it.
glm::vec2 SnakePointAt(const SnakeEventGroup& snake, double time) {
    // The snake must have at least one point, since std::next steps past the head at once;
    // PerfectTouches asks for two.
    auto head = snake.subs.begin();
    for (auto tail = std::next(head); tail != snake.subs.end(); ++head, ++tail) {
        const double a = (*head)->ToTimeDouble(), b = (*tail)->ToTimeDouble();
        // The last segment also takes any time past its end, and the clamp then holds the point at
        // the tail.
        if (time <= b || std::next(tail) == snake.subs.end()) {
            // On a segment from 2.0 to 4.0, time 2.5 gives f = 0.25, a quarter of the way. A
            // segment of no length gives 1, its tail, and avoids dividing by zero.
            const double f = b > a ? std::clamp((time - a) / (b - a), 0.0, 1.0) : 1.0;
            return {static_cast<float>((*head)->X() + ((*tail)->X() - (*head)->X()) * f),
                    static_cast<float>((*head)->Y() + ((*tail)->Y() - (*head)->Y()) * f)};
        }
    }
    return {(*head)->X(), (*head)->Y()};
}

// One judged point is enough for the whole snake to be followed.
bool SnakeIsJudged(const SnakeEventGroup& snake) {
    return std::any_of(snake.subs.begin(), snake.subs.end(),
                       [](const SnakeSubEvent* point) { return point->ShouldJudge(); });
}

}  // namespace

// Lines are added to what the vector already holds, and the final sort covers them all. On failure
// the lines read so far remain, unsorted.
bool ParseTouches(const std::string& text, std::vector<ScriptLine>& lines, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        ScriptLine parsed{};
        char phase[16] = {};
        // The width 15 leaves room for the terminating zero in phase[16]; change the two together.
        // "1.25,1,down,6,4.5" gives finger 1 at 1.25 s.
        if (std::sscanf(line.c_str(), "%lf,%d,%15[a-z],%f,%f", &parsed.time, &parsed.id, phase, &parsed.x, &parsed.y) !=
            5) {
            error = "touches line " + std::to_string(number) + ": want seconds,id,down|move|up,x,y";
            return false;
        }
        const std::string p = phase;
        if (p == "down") {
            parsed.phase = TouchPhase::Began;
        } else if (p == "move") {
            parsed.phase = TouchPhase::Moved;
        } else if (p == "up") {
            parsed.phase = TouchPhase::Ended;
        } else {
            error = "touches line " + std::to_string(number) + ": unknown phase " + p;
            return false;
        }
        lines.push_back(parsed);
    }
    SortByTime(lines);
    return true;
}

std::vector<ScriptLine> PerfectTouches(const Chart& chart) {
    std::vector<ScriptLine> lines;
    int finger = 0;
    for (const NoteEvent* note : chart.noteEvents) {
        if (!note->ShouldJudge()) continue;
        const int mask = NoteTypeMask::FromNoteEvent(note);
        // True when no bit besides Tap is set, so an empty mask counts as a tap as well. A note
        // with any bit beyond its one kind is skipped below.
        const bool tap = (mask & ~NoteTypeMask::Tap) == 0;
        const bool link = (mask & ~NoteTypeMask::Link) == 0;
        if (!tap && !link) continue;
        const double t = note->ToTimeDouble();
        // The count runs on into the snakes, so no two notes or snakes share a finger.
        const int id = ++finger;
        lines.push_back({t, id, TouchPhase::Began, note->X(), note->Y()});
        lines.push_back({t + (tap ? kTapHold : kLinkHold), id, TouchPhase::Ended, note->X(), note->Y()});
    }
    for (const SnakeEventGroup* snake : chart.snakes) {
        if (snake->subs.size() < 2 || !SnakeIsJudged(*snake)) continue;
        const double begin = snake->Head()->ToTimeDouble();
        const double end = (*snake->subs.rbegin())->ToTimeDouble();
        const int id = ++finger;
        glm::vec2 at = SnakePointAt(*snake, begin);
        lines.push_back({begin, id, TouchPhase::Began, at.x, at.y});
        // Stops short of the end, where the up event goes: a snake from 2.0 to 2.01 gets moves at
        // about 2.0042 and 2.0083, then the up at 2.01.
        for (double t = begin + kSnakeStep; t < end; t += kSnakeStep) {
            at = SnakePointAt(*snake, t);
            lines.push_back({t, id, TouchPhase::Moved, at.x, at.y});
        }
        at = SnakePointAt(*snake, end);
        lines.push_back({end, id, TouchPhase::Ended, at.x, at.y});
    }
    SortByTime(lines);
    return lines;
}

}  // namespace zv
