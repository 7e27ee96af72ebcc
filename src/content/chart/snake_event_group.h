// A snake: a held note that follows a path of points. The points are ordered by pulse, and a second point at a
// pulse already taken is left out.
#pragma once

#include <memory>
#include <set>

#include "content/chart/chart_view_port.h"
#include "content/chart/p_component.h"

namespace zv {

class Chart;
class SnakeSubEvent;

struct ByPulse {
    bool operator()(const SnakeSubEvent* a, const SnakeSubEvent* b) const;
};

class SnakeEventGroup final : public PComponent {
public:
    explicit SnakeEventGroup(Chart* chart) : chart(chart) {}

    // Joins the snake's set and registers its first point as a snake head with the double-note cache.
    void PreEnable() override;
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] std::shared_ptr<PComponent> Clone() const override;

    // False when a point with that pulse is already there.
    bool AddSub(SnakeSubEvent* point);
    [[nodiscard]] const SnakeSubEvent* Head() const { return subs.empty() ? nullptr : *subs.begin(); }
    [[nodiscard]] auto begin() const { return subs.begin(); }
    [[nodiscard]] auto end() const { return subs.end(); }

    Chart* chart = nullptr;
    std::set<SnakeSubEvent*, ByPulse> subs;
    bool happy = false;      // held with a perfect or good result; written by the judge
    bool isTapHead = false;  // starts on a tap at the same place, so it has no head view; set at play start
    ViewSlot views;
};

// How a snake's head is drawn: on a tap at its place (no head of its own), with the CV style, and whether that
// place holds several notes.
struct SnakeHead {
    bool isTapHead = false;
    bool specialCV = false;
    bool multi = false;
};
[[nodiscard]] SnakeHead DescribeSnakeHead(const SnakeEventGroup& snake);

}  // namespace zv
