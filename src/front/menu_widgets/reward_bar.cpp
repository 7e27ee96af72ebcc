/*
 * Draws a chapter's reward bar for a given number of points and animates it from one number to
 * another. UpdateBar is the single place that turns points into level text, face and fill;
 * AnimateBar calls it at each fixed step and splits a gain at every level it crosses, so that
 * callbacks can run there. The normal and the boss face share the same spot, and switching to one
 * hides the parts of the other. BuildRewardBar creates the parts and hands them to the component.
 */
#include "front/menu_widgets/reward_bar.h"

#include <cmath>

#include "base/log.h"
#include "base/text_format.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/panel_shape.h"

namespace zv {

using namespace kit;

namespace {

// The icon of each reward kind, by ERewardType.
struct RewardLook {
    Icon icon;
    Color colour;
};
RewardLook LookOf(ERewardType reward) {
    switch (reward) {
        case ERewardType::DataParticle: return {Icon::Diamond, theme::kOrange};
        case ERewardType::StorySection: return {Icon::Plus, theme::Rgb(0xE58CFF)};
        case ERewardType::Track: return {Icon::Play, theme::kCyan};
        case ERewardType::Skin: return {Icon::Check, theme::kGreen};
    }
    // Reached only by a value outside the four kinds, which gets a dim dot.
    return {Icon::Dot, theme::kDimText};
}

// Quadratic ease from a to b for p from 0 to 1, accelerating up to the middle and slowing after
// it. From 0 to 100, p 0.25 gives 12.5, 0.5 gives 50 and 0.75 gives 87.5.
float EaseInOutQuad(float a, float b, float p) {
    const float q = 2.0f * p;
    if (q < 1.0f) return a + (b - a) / 2.0f * q * q;
    return a - (b - a) / 2.0f * ((q - 1.0f) * (q - 3.0f) - 1.0f);
}

}  // namespace

// With thresholds in ascending order the count is also the index of the next level, which
// UpdateBar and AnimateBar rely on. For thresholds 100, 300 and 600, 299 points give 1 and 300
// give 2, as a threshold counts once it is met.
int NewRewardBar::LevelFor(const Chapter& chapter, int exp) {
    int reached = 0;
    for (const RewardLevel& level : chapter.rewardLevels) reached += level.cumsumExplore <= exp ? 1 : 0;
    return reached;
}

void NewRewardBar::SetLevelText(int value) {
    if (level) level->SetText(FormatText("Lv. <size=64>{0}</size>", value));
}

void NewRewardBar::NormalFace(ERewardType reward) {
    if (bossFrame) bossFrame->SetActive(false);
    if (itemIcon) {
        itemIcon->GetObject().SetActive(true);
        const RewardLook look = LookOf(reward);
        itemIcon->icon = look.icon;
        itemIcon->color = look.colour;
    }
    if (itemFrame) itemFrame->GetObject().SetActive(true);
    bossActive = false;
    shownReward = reward;
    if (barFill) barFill->color = kNormalFill;
}

// shownReward is left alone here, so it still names the last icon drawn by NormalFace.
void NewRewardBar::BossFace() {
    if (bossFrame) bossFrame->SetActive(true);
    if (itemIcon) itemIcon->GetObject().SetActive(false);
    if (itemFrame) itemFrame->GetObject().SetActive(false);
    bossActive = true;
    if (barFill) barFill->color = kThemePurple;
}

void NewRewardBar::UpdateBar(const Chapter& chapter, int exp, bool noClamp) {
    // This chapter skips the level logic: its bar is always full at level 0, and the icon, frame
    // and boss marker stay as they were.
    if (chapter.key == kButterfly) {
        SetLevelText(0);
        if (barFill) {
            barFill->color = kButterflyFill;
            barFill->fillAmount = 1.0f;
        }
        return;
    }
    if (chapter.rewardLevels.empty()) {
        // A chapter without rewards: level 0 and a full normal bar; the icon stays as it is.
        SetLevelText(0);
        if (bossFrame) bossFrame->SetActive(false);
        if (itemFrame) itemFrame->GetObject().SetActive(true);
        if (itemIcon) itemIcon->GetObject().SetActive(true);
        bossActive = false;
        if (barFill) {
            barFill->color = kNormalFill;
            barFill->fillAmount = 1.0f;
        }
        return;
    }
    const int reached = LevelFor(chapter, exp);
    SetLevelText(reached);
    // Past the last level there is no next entry to index, so the bar is full and shows the last
    // reward, with the normal face even if that level was a boss.
    if (reached >= int(chapter.rewardLevels.size())) {
        NormalFace(chapter.rewardLevels.back().rewardType);
        if (barFill) barFill->fillAmount = 1.0f;
        return;
    }
    const RewardLevel& next = chapter.rewardLevels[size_t(reached)];
    // The share of the next level already covered. With a threshold of 300 that requires 100
    // points, 225 points give -75 / 100 + 1 = 0.25. The division needs a nonzero requiredExplore.
    const double b = double(exp - next.cumsumExplore) / double(next.requiredExplore) + 1.0;
    if (int(next.bossType) <= 0) {
        NormalFace(next.rewardType);
        float fill = float(b);
        if (!noClamp) fill = std::min(fill, kNormalCap);
        if (barFill) barFill->fillAmount = fill;
    } else {
        BossFace();
        // A boss bar drains instead of filling: 0.25 covered leaves 0.75. The clamps keep an
        // unfinished level from looking complete, so 0.99 covered shows 0.96 on a normal bar and
        // 0.04 on a boss bar.
        float fill = float(1.0 - b);
        if (!noClamp) fill = std::max(fill, kBossFloor);
        if (barFill) barFill->fillAmount = fill;
    }
}

// Recurses once per crossed threshold, and each stretch takes the full time, so a gain over two
// thresholds runs three stretches. The chapter is held by reference and must outlive the routine;
// the callbacks are copied into it.
Routine NewRewardBar::AnimateBar(const Chapter& chapter, int startExp, int endExp, float time, LevelCallback before,
                                 LevelCallback after, bool noClamp) {
    const int startLv = LevelFor(chapter, startExp);
    const int endLv = LevelFor(chapter, endExp);
    if (endLv < startLv) {
        // Going down never climbs past the last level: the end is drawn at once.
        UpdateBar(chapter, endExp, noClamp);
        co_return;
    }
    if (startLv != endLv) {
        const RewardLevel& r = chapter.rewardLevels[size_t(startLv)];
        const int reachedAt = r.cumsumExplore;
        // Stops one point short of the threshold, still inside the old level, so this inner call
        // takes the plain path below. It runs unclamped so that the bar can close up before the
        // level changes.
        Routine runUp = AnimateBar(chapter, startExp, reachedAt - 1, time, before, after, true);
        co_await runUp;
        // before runs while the old level is still shown, after once the new one is drawn. Both
        // get the zero-based index of the level just reached: 0 when the text turns to 1.
        if (before) {
            Routine b = before(chapter, startLv);
            co_await b;
        }
        UpdateBar(chapter, reachedAt, false);
        if (after) {
            Routine a = after(chapter, startLv);
            co_await a;
        }
        Routine rest = AnimateBar(chapter, reachedAt, endExp, time, before, after, false);
        co_await rest;
        co_return;
    }
    double t = 0.0;
    while (t < time) {
        const float p = float(t / time);
        // Rounded to whole points, since levels are counted in them; 12.5 becomes 12 under the
        // default rounding to even.
        const int shown = int(std::nearbyint(EaseInOutQuad(float(startExp), float(endExp), p)));
        UpdateBar(chapter, shown, noClamp);
        co_await FixedStep{};
        t += GetWorld().Time().fixedDeltaTime;
    }
    // The loop ends before p reaches 1, so the exact end is drawn here. With a time of 0 this is
    // the only draw.
    UpdateBar(chapter, endExp, noClamp);
}

void NewRewardBar::Start() {
    if (test) StartRoutine(TestRun());
}

Routine NewRewardBar::TestRun() {
    const GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const auto key = info ? info->SelectedChapter() : std::nullopt;
    if (!key) co_return;
    const Chapter* chapter = nullptr;
    try {
        chapter = &StoryMeta::GetAnyChapter(*key);
    } catch (const std::exception& e) {
        log::Warning("Reward bar test: {}", e.what());
        co_return;
    }
    LevelCallback before = [](const Chapter& c, int levelIndex) {
        return ui::Dialogs::Confirm("TestAnimateBar", FormatText("Chapter {0} / Level {1} complete", c.key, levelIndex),
                                    {}, {});
    };
    Routine run = AnimateBar(*chapter, testStartExp, testEndExp, 1.0f, before, {}, false);
    co_await run;
}

NewRewardBar& BuildRewardBar(Node parent, glm::vec2 offset, float width, Anchor anchor) {
    Node root = parent.Add("RewardBar", Box{.anchor = anchor, .offset = offset, .size = {width, 128}});
    auto& bar = root.Get().AddComponent<NewRewardBar>();
    bar.level = root.Add("Level", Text{.raw = "", .anchor = Anchor::Left, .size = {220, 96},
                                       .type = theme::kTypeLabel, .color = theme::kText})
                    .TextLabel();
    // Leaves 220 for the level text and 136 for the 112 wide frame plus a gap of 24; a width of
    // 1100 gives a track of 744.
    const float trackWidth = width - 220 - 136;
    Node track = root.Add("Track", Panel{.anchor = Anchor::Left, .offset = {220, 0}, .size = {trackWidth, 40}});
    Node fill = track.Add("Fill", Box{.anchor = Anchor::Fill});
    auto& image = fill.Get().AddComponent<Image>();
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    image.fillAmount = 0.0f;
    bar.barFill = &image;
    Node frame = root.Add("Frame", Panel{.anchor = Anchor::Right, .size = {112, 112},
                                         .look = PanelLook::Tinted(theme::kCyan)});
    bar.itemFrame = frame.Shape();
    // An inset of 28 centres the 56 wide icon in the 112 wide frame: 28 + 56 + 28.
    Node icon = root.Add("Icon", Box{.anchor = Anchor::Right, .offset = {-28, 0}, .size = {56, 56}});
    bar.itemIcon = &icon.Get().AddComponent<IconShape>();
    Node boss = root.Add("Boss", Panel{.anchor = Anchor::Right, .size = {112, 112},
                                       .look = PanelLook::Filled(NewRewardBar::kThemePurple)});
    Node mark = boss.Add("Mark", Box{.size = {56, 56}});
    auto& cross = mark.Get().AddComponent<IconShape>();
    cross.icon = Icon::Close;
    cross.color = theme::kText;
    boss.Get().SetActive(false);
    bar.bossFrame = &boss.Get();
    return bar;
}

}  // namespace zv
