// The exploration screen, loaded on top of the chapter map: the chapter's reward ladder on a scrolling bar, the
// current exploration and the navidata left, and the hold button that spends navidata on exploration.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "story/chapters/exploration.h"

#include <memory>
#include <vector>

namespace zv {
class Button;
class Image;
class Label;
class Object;
class RectTransform;
struct SaveState;
}  // namespace zv

namespace zv::story {

class StoryRoad;

class ExploreProgressView : public ComponentOf<ExploreProgressView> {
public:
    SaveState* save = nullptr;
    StoryRoad* road = nullptr;
    ExploreTuning tuning;
    Ref<zv::Button> holdButton;
    Ref<Image> holdFill, progressBar, bossProgress;
    Ref<RectTransform> bar, pointer, accessDeniedFrom;
    Ref<Label> leftNavidata, depthInChapter, totalDepth;
    Ref<Object> forceField;
    // The width the bar's window spans.
    float barWidth = 2000.0f;
    // Makes the marker of one reward level under the bar.
    std::function<Ref<Object>(Object& bar, std::size_t level, const std::string& amount)> makeItem;

    [[nodiscard]] ExploreProgress* Progress() { return progress_.get(); }
    void HoldDown();
    void HoldRelease();
    void Close();

    void Start() override;
    void Update() override;

private:
    std::unique_ptr<ExploreProgress> progress_;
    std::vector<Ref<Object>> items_;
    std::vector<float> itemReached_;
    bool wasPressed_ = false;
};

}  // namespace zv::story
