// How a chart's components place their views without knowing the scene: the play gives the chart a
// ChartViewPort before it starts the component system, each component asks it for its views at OnEnable and
// drops them at OnDisable. A chart without a port places nothing, which is how tools and tests run it.
#pragma once

#include <memory>

namespace zv {

class EdgedNoteEvent;
class SkyNoteEvent;
class SnakeEventGroup;
class BarsComponent;
class BeatLinesComponent;

// The scene objects one component placed. Destroying it removes them from the scene; it may outlive the scene
// (a chart dropped after its play scene), so it must then do nothing.
class PlacedViews {
public:
    virtual ~PlacedViews() = default;
    // Visibility wanted by the owner (false once a note is judged); a culled view shows only while both allow.
    virtual void SetExtraActive(bool active) = 0;
};

class ChartViewPort {
public:
    virtual ~ChartViewPort() = default;
    [[nodiscard]] virtual std::unique_ptr<PlacedViews> PlaceEdgeNote(const EdgedNoteEvent& note) = 0;
    // The note's view and its hint line.
    [[nodiscard]] virtual std::unique_ptr<PlacedViews> PlaceSkyNote(const SkyNoteEvent& note) = 0;
    // Head (unless the snake starts on a tap), body and hold light. The snake's isTapHead is set before.
    [[nodiscard]] virtual std::unique_ptr<PlacedViews> PlaceSnake(const SnakeEventGroup& snake) = 0;
    [[nodiscard]] virtual std::unique_ptr<PlacedViews> PlaceBars(const BarsComponent& bars) = 0;
    [[nodiscard]] virtual std::unique_ptr<PlacedViews> PlaceBeatLines(BeatLinesComponent& lines) = 0;
};

// A component's hold on its views. Copies start empty: a copy of a component has placed nothing.
class ViewSlot {
public:
    ViewSlot() = default;
    ViewSlot(const ViewSlot&) {}
    ViewSlot& operator=(const ViewSlot&) {
        views_.reset();
        return *this;
    }
    ViewSlot(ViewSlot&&) noexcept = default;
    ViewSlot& operator=(ViewSlot&&) noexcept = default;

    void Set(std::unique_ptr<PlacedViews> views) { views_ = std::move(views); }
    void Reset() { views_.reset(); }
    [[nodiscard]] PlacedViews* get() const { return views_.get(); }
    explicit operator bool() const { return views_ != nullptr; }

private:
    std::unique_ptr<PlacedViews> views_;
};

}  // namespace zv
