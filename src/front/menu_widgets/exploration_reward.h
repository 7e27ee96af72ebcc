// The exploration reward window: every total exploration level from 1 to the highest rewarded one as a row of
// cells with the tracks each rewards, marking the levels reached, the next one and those ahead, scrolled so that
// the player's level is in view. One instance lives across scenes; the quick navigation board opens it.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/widgets/node.h"

namespace zv {

class CanvasGroup;
class ScrollView;
struct SaveState;

class GlobalExplorationReward : public Component {
public:
    enum class Frame { Got, Next, Future };
    struct Cell {
        int level = 0;
        Ref<Object> cell;
        std::vector<std::string> tracks;
        Frame frame = Frame::Future;
        bool currentMark = false;
        bool nextMark = false;
    };

    explicit GlobalExplorationReward(SaveState& save) : save_(&save) {}

    [[nodiscard]] static GlobalExplorationReward* Instance();
    static void Enable();
    static void Disable();
    void Clear();

    inline static float EnablePercent = 0.0f;
    inline static bool IsActivated = false;
    inline static int Direction = 0;

    // Parts, set by BuildExplorationReward.
    Ref<Object> instanceObject;
    Ref<ScrollView> scrollRect;
    Ref<Object> rewardContainer;
    Ref<CanvasGroup> canvasGroup;
    std::vector<Cell> levelList;
    float scrollPosition = 0.0f;  // the normalised position the list routine last set
    bool listBuilt = false;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;

private:
    Routine InitializeList();
    void BuildCell(Cell& cell, bool reached);
    void SetMark(Cell& cell, const char* name, bool on);

    SaveState* save_;
};

// The window, full-screen under `parent` and hidden until it is enabled. With `keepAcrossLoads` the root of
// `parent` (a canvas of its own) survives scene loads.
GlobalExplorationReward& BuildExplorationReward(kit::Node parent, SaveState& save, bool keepAcrossLoads = true);

}  // namespace zv
