// Small widgets of the selection screens. Two "virtual" page strips on the drag-scroll view: they carry no pages,
// the player drags an empty content rectangle, the strip reports how far it is from rest, and a release past a
// threshold asks the owner to fly to another page (one page a swipe, or up to five for the logo strip). A swipe
// on the large cover gives one of four directions. Numbered step tabs, and the short cross-fade between the two
// stacked layers of a selection screen.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "engine/widgets/scroll_view.h"

namespace zv {

class CanvasGroup;
class Graphic;
class Image;
class Label;
class Object;

// What both page strips share: the centre of the content's box, measured from the viewport's left edge.
class VirtualScrollStrip : public ScrollView {
public:
    bool isMoving = false;
    bool isFlying = false;
    float width = 2560.0f;
    float dragHalfwayBorder = 0.075f;
    std::function<bool(int)> TryFlyStart;
    std::function<std::pair<bool, float>()> TryCorrupt;
    std::function<void(bool isFlying, float viewDelta, const char* source)> OnUpdateX;

    [[nodiscard]] float HalfWidth() const { return width * 0.5f; }
    [[nodiscard]] float DragHalfWidth() const { return width * dragHalfwayBorder; }
    [[nodiscard]] float CentreX() const;
    void SetCentreX(float x);
    [[nodiscard]] float ViewDelta() const { return (CentreX() - HalfWidth()) / DragHalfWidth(); }

    void EndFlying();
    void CorruptFlying(float newViewDelta);
    void _flyTo(int delta);

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnScroll(glm::vec2 delta) override;

protected:
    void Update() override;
    [[nodiscard]] virtual const char* Source() const = 0;
};

class FullScreenVirtualScrollRect : public VirtualScrollStrip {
public:
    void OnEndDrag(PointerEvent& event) override;

protected:
    [[nodiscard]] const char* Source() const override { return "Full"; }
};

class LogoVirtualScorllRect : public VirtualScrollStrip {
public:
    static constexpr float kStepShare = 0.04f;  // of the width, per album step
    static constexpr int kMaxSteps = 5;
    int MaxOptions = 5;
    // The album steps a release at this centre asks for (0: none).
    [[nodiscard]] int StepsAt(float centreX) const;
    void OnEndDrag(PointerEvent& event) override;

protected:
    [[nodiscard]] const char* Source() const override { return "Logo"; }
};

class LargeCoverVirtualScrollRect : public ScrollView {
public:
    enum class Direction { Right = 0, Top = 1, Left = 2, Bottom = 3 };
    float width = 680.0f;
    float dragHalfwayBorder = 0.3f;
    std::function<void(Direction)> OnDirectionTrigger;

    // The direction of a release with the content's centre here (viewport's left and top edge at 0); none: no swipe.
    [[nodiscard]] std::optional<Direction> DirectionAt(glm::vec2 centre) const;
    void CancelOk() { _isOk = false; }
    void OnBeginDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    bool _isOk = false;
};

class StepTabManager : public ComponentOf<StepTabManager> {
public:
    static constexpr float kFadeInRate = 3.0f;   // alpha a second
    static constexpr float kFadeOutRate = 5.0f;
    struct Tab {
        Ref<Graphic> image;
        Ref<Label> text;
    };
    std::vector<Tab> tabs;
    std::vector<Ref<CanvasGroup>> tabContentAlphas;

    void SetStep(int stepIndex);

protected:
    void Start() override;
    void Update() override;
};

class AlbumSelectMicroSceneSwitcher : public ComponentOf<AlbumSelectMicroSceneSwitcher> {
public:
    static constexpr float kSeconds = 0.3f;
    Ref<CanvasGroup> upper;
    Ref<CanvasGroup> lower;
    float upperToLowerProgress = 0.0f;

    void ToLower();
    void ToUpper();

private:
    Routine Run(bool toLower);
};

}  // namespace zv
