// One story chapter's reward bar: its level, the icon of the next reward (or the boss marker) and the progress
// towards it, and the animation of a gain level by level. The result screen and the chapter's map use it.
#pragma once

#include <functional>

#include "engine/render/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/widgets/node.h"

namespace zv {

// The story catalogue's chapter (content/catalogue/story_meta.h); not included here, as its Rect would meet the
// widgets' own.
struct Chapter;
enum class ERewardType;
class Image;
class Label;
namespace kit {
class IconShape;
class PanelShape;
}

class NewRewardBar : public Component {
public:
    // (chapter, level index) -> a routine run at a level change; may be empty.
    using LevelCallback = std::function<Routine(const Chapter&, int level)>;

    static constexpr const char* kButterfly = "relic_butterfly";
    static constexpr float kNormalCap = 0.96f;
    static constexpr float kBossFloor = 0.04f;
    static constexpr Color kThemePurple{95.0f / 255.0f, 26.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    // The normal face's fill: the bar's own cyan, untinted.
    static constexpr Color kNormalFill{0x15 / 255.0f, 0xA1 / 255.0f, 0xC4 / 255.0f, 1.0f};
    static constexpr Color kButterflyFill{99.0f / 255.0f, 108.0f / 255.0f, 236.0f / 255.0f, 1.0f};

    // The chapter's level for a point count: how many of its reward levels are reached.
    [[nodiscard]] static int LevelFor(const Chapter& chapter, int exp);

    void UpdateBar(const Chapter& chapter, int exp, bool noClamp);
    Routine AnimateBar(const Chapter& chapter, int startExp, int endExp, float time, LevelCallback before,
                       LevelCallback after, bool noClamp);

    // Parts, set by BuildRewardBar.
    Ref<Image> barFill;
    Ref<kit::IconShape> itemIcon;
    Ref<kit::PanelShape> itemFrame;
    Ref<Object> bossFrame;
    Ref<Label> level;
    bool bossActive = false;
    ERewardType shownReward{};  // the icon last drawn (DataParticle at first)

    // Development test mode: animate the selected chapter once when the bar starts.
    bool test = false;
    int testStartExp = 0;
    int testEndExp = 0;

protected:
    void Start() override;

private:
    void NormalFace(ERewardType reward);
    void BossFace();
    void SetLevelText(int value);
    Routine TestRun();
};

// A bar of the given width under `parent`.
NewRewardBar& BuildRewardBar(kit::Node parent, glm::vec2 offset = {0.0f, 0.0f}, float width = 1100.0f,
                             kit::Anchor anchor = kit::Anchor::Centre);

}  // namespace zv
