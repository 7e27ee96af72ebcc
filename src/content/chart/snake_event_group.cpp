/*
 * Ties a snake to its chart: it registers its first point's pulse when added, asks the view port
 * for its views at play start and leaves the chart's list when disabled. Its points must therefore
 * be added before the snake itself is. How the head is drawn depends on the other notes at the
 * same pulse and place.
 */
#include "content/chart/snake_event_group.h"

#include <cmath>

#include "base/game_exception.h"
#include "content/catalogue/game_constants.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"

namespace zv {

// Points at the same pulse are equivalent in this order, so a set sorted by it takes only the
// first of them.
bool ByPulse::operator()(const SnakeSubEvent* a, const SnakeSubEvent* b) const {
    return a->pulse < b->pulse;
}

void SnakeEventGroup::PreEnable() {
    SnakeSubEvent* head = subs.empty() ? nullptr : *subs.begin();
    // Thrown before anything is registered, so a refused snake leaves no trace in the chart's
    // indexes.
    if (head == nullptr) throw GameSystemException("a snake without points cannot join a chart");
    views.Reset();
    chart->snakes.insert(chart->snakes.end(), this);  // ids grow: the end is the place
    chart->chartCache.RegisterPulse(head->pulse, head, SNAKE);
}

void SnakeEventGroup::OnEnable() {
    // Decided here and not in PreEnable, which runs while later notes of the text may still be
    // unregistered. There is no view to place without a view port.
    isTapHead = DescribeSnakeHead(*this).isTapHead;
    if (chart->viewPort != nullptr) views.Set(chart->viewPort->PlaceSnake(*this));
}

void SnakeEventGroup::OnDisable() {
    chart->snakes.erase(this);
    views.Reset();
}

std::shared_ptr<PComponent> SnakeEventGroup::Clone() const {
    return std::make_shared<SnakeEventGroup>(*this);
}

bool SnakeEventGroup::AddSub(SnakeSubEvent* point) {
    return subs.insert(point).second;
}

// Looks for another note at the head's pulse within 0.01 of it on both axes: for a head at x 0.5,
// a note at 0.505 matches and one at 0.52 does not. The loop goes on after a match, so any
// matching note can pass on its CV mark. A snake without points gets the default result.
SnakeHead DescribeSnakeHead(const SnakeEventGroup& snake) {
    constexpr float kSamePlace = 0.01f;
    SnakeHead result;
    const SnakeSubEvent* head = snake.Head();
    if (head == nullptr) return result;
    result.specialCV = head->specialCV;
    const std::span<NoteEvent* const> together = snake.chart->chartCache.DoublesAt(head->pulse);
    for (const NoteEvent* note : together) {
        if (note == head) continue;
        if (std::fabs(note->NormalizedX() - head->NormalizedX()) <= kSamePlace &&
            std::fabs(note->NormalizedY() - head->NormalizedY()) <= kSamePlace) {
            result.isTapHead = true;
            result.specialCV = result.specialCV || note->specialCV;
            result.multi = together.size() > 1;
        }
    }
    return result;
}

}  // namespace zv
