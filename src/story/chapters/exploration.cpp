/*
 * Turns the time a button is held into exploration bought with navidata, and stores each spend.
 * HoldDown starts a timer, Update derives a tentative reduction from it once the fill is complete,
 * and CommitNavigation moves that reduction into the base values and passes it to the purchase
 * callback. PurchaseExplore does the storing between two uploads; if either fails, its callback
 * leads back to TakeBack, which undoes the spend in memory. A commit takes the reduction that the
 * last Update computed.
 */
#include "story/chapters/exploration.h"

#include "base/log.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "story/chapters/story_road.h"

#include <algorithm>
#include <cmath>

namespace zv::story {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Symmetric about the middle: 0.25 gives 0.125 of the way and 0.75 gives 0.875. The hold and
// release timers need this symmetry to meet at the same fill.
float EaseInOutQuad(float from, float to, float t) {
    const float e = t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    return from + (to - from) * e;
}
}  // namespace

// Keeps pointers to the chapter and to its first boss level, so the chapter must outlive this
// object with its ladder unchanged.
ExploreProgress::ExploreProgress(const Chapter& chapter, int exploration, int navidata, ExploreTuning tuning)
    : chapter_(&chapter), tuning_(tuning), currentExplore_(exploration), baseExplore_(exploration),
      currentLeftNavidata_(navidata) {
    for (const RewardLevel& level : chapter.rewardLevels) {
        if (boss_ == nullptr && level.bossType != EBossType::None) boss_ = &level;
    }
    if (!chapter.rewardLevels.empty()) total_ = chapter.rewardLevels.back().cumsumExplore;
}

void ExploreProgress::HoldDown() {
    if (currentLeftNavidata_ > 0) {
        // Resumes from the fill still on screen: a press while the release timer is at 0.3 starts
        // the hold at 0.7.
        holdTimer_ = std::max(1.0f - unholdTimer_, 0.0f);
        colour_ = HoldColour::White;
    } else {
        colour_ = HoldColour::Refused;
        unholdTimer_ = 0.5f;
    }
}

void ExploreProgress::Update(float dt) {
    holdTimer_ += dt / tuning_.fillTime;
    unholdTimer_ += dt / tuning_.fillTime;
    holdFill_ = std::max(EaseInOutQuad(0, 1, Clamp01(holdTimer_)), EaseInOutQuad(1, 0, Clamp01(unholdTimer_)));
    reduction_ = 0;
    if (holdTimer_ < 1.0f) return;
    const float over = holdTimer_ - 1.0f;
    // Grows with the square of the time past full: at a rate of 50, a hold timer of 3 gives 2 * 2
    // * 50 = 200.
    const int s = static_cast<int>(std::floor(over * over * static_cast<float>(tuning_.naviRate)));
    reduction_ = std::min(s, currentLeftNavidata_);
    const bool exhausted = s > currentLeftNavidata_;
    bool commit = false;
    if (baseExplore_ + reduction_ > total_) {
        reduction_ = std::max(total_ - baseExplore_, 0);
        colour_ = HoldColour::Refused;
        commit = true;
    }
    if (boss_ != nullptr) {
        const int start = boss_->cumsumExplore - boss_->requiredExplore;
        // This frame's exploration, so that the frame that crosses the start cannot carry past it.
        if (baseExplore_ < boss_->cumsumExplore && baseExplore_ + reduction_ > start) {
            // A boss ending at 5000 that needs 1000 starts at 4000, so a base of 3900 with 150
            // tentative is cut to 100 and committed.
            reduction_ = std::max(start - baseExplore_, 0);
            colour_ = HoldColour::Boss;
            currentExplore_ = baseExplore_ + reduction_;
            CommitNavigation();
            return;
        }
    }
    currentExplore_ = baseExplore_ + reduction_;
    if (commit || exhausted) CommitNavigation();
}

void ExploreProgress::CommitNavigation() {
    // After an automatic commit the timer is minus infinity, so the button's later release leaves
    // the fade alone and spends 0.
    if (holdTimer_ >= 0.0f) unholdTimer_ = std::max(1.0f - holdTimer_, 0.0f);
    holdTimer_ = -std::numeric_limits<float>::infinity();
    currentLeftNavidata_ -= reduction_;
    baseExplore_ += reduction_;
    const int spent = reduction_;
    reduction_ = 0;
    if (spent == 0 || !purchase) return;
    // The failure callback may run after this object is gone; the weak pointer then fails to lock
    // and nothing is touched.
    std::weak_ptr<bool> alive = alive_;
    purchase(chapter_->key, baseExplore_, spent, [this, alive, spent] {
        if (alive.lock()) TakeBack(spent);
    });
}

void ExploreProgress::TakeBack(int spent) {
    // The spend never reached the save: later spends must not store it, and its navidata is the player's again.
    baseExplore_ -= spent;
    // Update recomputes this only once a hold has filled, so it has to be corrected here too.
    currentExplore_ -= spent;
    currentLeftNavidata_ += spent;
}

std::pair<int, int> ExploreProgress::Bound() const {
    // At 5000 the window is 1700 to 7700 and the value sits at 0.55 of it; below 3300 the window
    // rests at 0 and the value moves instead.
    const int lower = std::max(currentExplore_ - kWindowLead, 0);
    return {lower, lower + kWindow};
}

float ExploreProgress::InWindow(int value) const {
    return Clamp01(static_cast<float>(value - Bound().first) / static_cast<float>(kWindow));
}

void PurchaseExplore(const std::string& chapterKey, int explore, int navi, SaveState& save, StoryRoad& road,
                     std::function<void()> failed) {
    SaveState* target = &save;
    StoryRoad* via = &road;
    road.Sync(0, 0, false, [=](bool ok) {
        if (!ok) {
            log::Warning("Exploration of {} not saved: the save could not be uploaded", chapterKey);
            if (failed) failed();
            return;
        }
        StoryExplorationStorage exploration(*target);
        const int before = exploration.QueryExplore(chapterKey);
        exploration.UpsertExplore(chapterKey, explore);
        via->Sync(-navi, 0, true, [=](bool stored) {
            if (stored) return;
            log::Warning("Exploration of {} not saved with its navidata; it is taken back", chapterKey);
            StoryExplorationStorage back(*target);
            // Restores the old value only if the stored one is still this spend's, so a value
            // written since is kept.
            if (back.QueryExplore(chapterKey) == explore) back.UpsertExplore(chapterKey, before);
            if (failed) failed();
        });
    });
}

std::string RewardText(const Chapter& chapter, std::size_t level,
                       const std::function<std::string(const std::string& skinId)>& skinName) {
    const RewardLevel& reward = chapter.rewardLevels.at(level);
    switch (reward.rewardType) {
        case ERewardType::DataParticle: return std::to_string(reward.numCoins);
        case ERewardType::StorySection: {
            std::size_t n = 0;
            // The nth story reward stands for the nth map section: with one story reward before
            // this level, the text is the key of map[1].
            for (std::size_t k = 0; k < level; ++k) {
                if (chapter.rewardLevels[k].rewardType == ERewardType::StorySection) ++n;
            }
            return n < chapter.map.size() ? chapter.map[n].section.key : "";
        }
        case ERewardType::Track: return "New Track";
        case ERewardType::Skin: return skinName ? skinName(reward.skinId) : reward.skinId;
    }
    return "";
}

}  // namespace zv::story
