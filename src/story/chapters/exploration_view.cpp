/*
 * Drives the exploration screen from an ExploreProgress made in Start for the selected chapter.
 * Each Update turns the button's state into press and release edges, advances the progress by one
 * frame and then copies its values into the widgets. The bar is a moving window over the ladder,
 * so markers, boss range and end barrier are placed again every frame from the same lower bound.
 * Without a chapter or a save no progress is made, and the other methods then have nothing to
 * spend or draw.
 */
#include "story/chapters/exploration_view.h"

#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "story/chapters/story_road.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cstdio>

namespace zv::story {

void ExploreProgressView::Start() {
    const Chapter* chapter = SelectedChapter();
    if (chapter == nullptr || save == nullptr) return;
    progress_ = std::make_unique<ExploreProgress>(*chapter, StoryExplorationStorage(*save).QueryExplore(chapter->key),
                                                  DictStorage(*save).Navidata(), tuning);
    SaveState* target = save;
    StoryRoad* via = road;
    if (via) {
        // Captures the save and road pointers rather than the view, so the saving does not depend
        // on the view staying loaded. Without a road no callback is set, and spends then change
        // only the counters in memory.
        progress_->purchase = [target, via](const std::string& key, int explore, int navi, std::function<void()> failed) {
            PurchaseExplore(key, explore, navi, *target, *via, std::move(failed));
        };
    }
    if (bar && makeItem) {
        for (std::size_t k = 0; k < chapter->rewardLevels.size(); ++k) {
            items_.push_back(makeItem(bar->GetObject(), k, RewardText(*chapter, k, nullptr)));
            // A negative value marks a level not drawn yet: the first Update sets it straight to 0
            // or 1, so levels reached earlier do not fade in on opening.
            itemReached_.push_back(-1.0f);
        }
    }
}

void ExploreProgressView::HoldDown() {
    if (progress_) progress_->HoldDown();
}

void ExploreProgressView::HoldRelease() {
    if (progress_) progress_->HoldRelease();
}

void ExploreProgressView::Close() {
    // Commits a hold still in progress before the scene goes, or its tentative spend would be
    // lost.
    if (progress_) progress_->CommitNavigation();
    Scene* scene = GetObject().GetScene();
    if (scene) GetWorld().Scenes().UnloadAsync(*scene);
}

void ExploreProgressView::Update() {
    if (!progress_) return;
    const bool pressed = holdButton && holdButton->Pressed();
    // Edges are handled before the progress advances: a press already counts this frame's time,
    // and a release commits the amount last shown.
    if (pressed && !wasPressed_) HoldDown();
    if (!pressed && wasPressed_) HoldRelease();
    wasPressed_ = pressed;
    // Unscaled time keeps the hold running at its own pace when the game's time scale changes.
    const float dt = static_cast<float>(GetWorld().Time().unscaledDeltaTime);
    progress_->Update(dt);
    ExploreProgress& p = *progress_;
    if (holdFill) {
        holdFill->fillAmount = p.HoldFill();
        const Color colour = p.Colour() == HoldColour::Boss      ? theme::kPurple
                             : p.Colour() == HoldColour::Refused ? theme::kDifficulty[1]
                                                                 : theme::kText;
        // Only the hue comes from the hold's state; the image keeps the alpha it was given.
        holdFill->color = colour.WithAlpha(holdFill->color.a);
    }
    if (forceField) forceField->SetActive(p.ForceField());
    if (leftNavidata) leftNavidata->SetText(std::to_string(p.LeftNavidata()));
    if (depthInChapter) depthInChapter->SetText(std::to_string(p.CurrentExplore()) + "/" + std::to_string(p.Total()));
    if (totalDepth && save) {
        // The running hold is not in the save yet, so its tentative amount is added to the stored
        // total.
        totalDepth->SetText(std::to_string(StoryExplorationStorage(*save).TotalExplore() + p.Reduction()));
    }
    const float fill = p.InWindow(p.CurrentExplore());
    if (progressBar) progressBar->fillAmount = fill;
    // Both horizontal anchors get the same fraction, so the pointer follows that point of its
    // parent at any width.
    if (pointer) pointer->SetAnchors({fill, pointer->anchorMin.y}, {fill, pointer->anchorMax.y});
    const auto [lower, upper] = p.Bound();
    (void)upper;
    // Canvas units per point of exploration: 2000 / 6000 is a third, so a level 3000 above the
    // lower bound sits at 1000.
    const float unit = barWidth / static_cast<float>(ExploreProgress::kWindow);
    if (bossProgress) {
        const RewardLevel* boss = p.Boss();
        bossProgress->GetObject().SetActive(boss != nullptr);
        if (boss) {
            auto* rect = bossProgress->GetObject().GetComponent<RectTransform>();
            // InWindow clamps both ends, so a boss range wholly outside the window gets equal
            // anchors at 0 or 1 and spans nothing between them.
            const float from = p.InWindow(boss->cumsumExplore - boss->requiredExplore);
            const float to = p.InWindow(boss->cumsumExplore);
            rect->SetAnchors({from, rect->anchorMin.y}, {to, rect->anchorMax.y});
        }
    }
    if (accessDeniedFrom) {
        // Not clamped, unlike the boss range: an end of the ladder beyond the window puts the
        // barrier past the bar's width.
        accessDeniedFrom->anchoredPosition = {static_cast<float>(p.Total() - lower) * unit, accessDeniedFrom->anchoredPosition.y};
    }
    const Chapter* chapter = SelectedChapter();
    if (chapter == nullptr) return;
    // Bounded by both lists, because the chapter is looked up again each frame while the markers
    // were made once in Start.
    for (std::size_t k = 0; k < items_.size() && k < chapter->rewardLevels.size(); ++k) {
        if (!items_[k]) continue;
        const int cumsum = chapter->rewardLevels[k].cumsumExplore;
        if (auto* rect = items_[k]->GetComponent<RectTransform>()) {
            rect->anchoredPosition = {static_cast<float>(cumsum - lower) * unit, rect->anchoredPosition.y};
        }
        // Only the levels inside the bar's window are shown.
        items_[k]->SetActive(cumsum >= lower && cumsum <= lower + ExploreProgress::kWindow);
        // Includes the tentative amount, so a level counts as reached during the hold, and no
        // longer does if the spend is taken back.
        const bool reached = p.CurrentExplore() >= cumsum;
        float& shown = itemReached_[k];
        const float goal = reached ? 1.0f : 0.0f;
        shown = shown < 0 ? goal : std::clamp(shown + (goal > shown ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
        if (Object* done = items_[k]->FindChild("Complete")) {
            // The label's alpha runs ahead of the border's linear one: halfway, 1 - 0.5 * 0.5
            // gives 0.75.
            if (auto* label = done->GetComponent<Label>()) label->color = theme::kGreen.WithAlpha(1 - (1 - shown) * (1 - shown));
        }
        if (Object* border = items_[k]->FindChild("Border")) {
            if (auto* graphic = border->GetComponent<Graphic>()) graphic->color = graphic->color.WithAlpha(shown);
        }
    }
}

}  // namespace zv::story
