// The exploration screen's hold-to-spend: navidata flows into the selected chapter's exploration faster the longer
// the button is held, never past the ladder's end nor into the boss level; each release commits what was spent
// and saves it in the background.
#pragma once

#include "content/catalogue/story_meta.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace zv {
struct SaveState;
}

namespace zv::story {

class StoryRoad;

struct ExploreTuning {
    float fillTime = 1.0f;
    int naviRate = 50;
};

enum class HoldColour { White, Refused, Boss };

class ExploreProgress {
public:
    static constexpr int kWindow = 6000;
    static constexpr int kWindowLead = 3300;

    ExploreProgress(const Chapter& chapter, int exploration, int navidata, ExploreTuning tuning = {});

    void HoldDown();
    void HoldRelease() { CommitNavigation(); }
    // One frame of unscaled time.
    void Update(float dt);
    void CommitNavigation();

    // Tells the save of a committed spend: the chapter key, the absolute exploration to store and the navidata
    // spent; `failed` takes the spend back when it could not be saved.
    std::function<void(const std::string& chapter, int explore, int navi, std::function<void()> failed)> purchase;

    [[nodiscard]] int CurrentExplore() const { return currentExplore_; }
    [[nodiscard]] int BaseExplore() const { return baseExplore_; }
    [[nodiscard]] int LeftNavidata() const { return currentLeftNavidata_ - reduction_; }
    [[nodiscard]] int Reduction() const { return reduction_; }
    [[nodiscard]] int Total() const { return total_; }
    [[nodiscard]] float HoldFill() const { return holdFill_; }
    [[nodiscard]] HoldColour Colour() const { return colour_; }
    [[nodiscard]] bool Holding() const { return holdTimer_ >= 0.0f; }
    [[nodiscard]] bool ForceField() const { return holdTimer_ >= 1.0f; }
    // The window of the bar, (lower, upper).
    [[nodiscard]] std::pair<int, int> Bound() const;
    // Where a value sits in the window, 0 to 1.
    [[nodiscard]] float InWindow(int value) const;
    [[nodiscard]] const RewardLevel* Boss() const { return boss_; }

private:
    void TakeBack(int spent);

    const Chapter* chapter_;
    ExploreTuning tuning_;
    const RewardLevel* boss_ = nullptr;
    int total_ = 0;
    int currentExplore_ = 0;
    int baseExplore_ = 0;
    int currentLeftNavidata_ = 0;
    int reduction_ = 0;
    float holdTimer_ = -std::numeric_limits<float>::infinity();
    float unholdTimer_ = std::numeric_limits<float>::infinity();
    float holdFill_ = 0.0f;
    HoldColour colour_ = HoldColour::White;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The save of one committed spend: an upload of what is pending, then the exploration is stored and a second
// upload takes the navidata. Either failing calls `failed`.
void PurchaseExplore(const std::string& chapterKey, int explore, int navi, SaveState& save, StoryRoad& road,
                     std::function<void()> failed);

// What a reward level shows as its amount.
[[nodiscard]] std::string RewardText(const Chapter& chapter, std::size_t level,
                                     const std::function<std::string(const std::string& skinId)>& skinName);

}  // namespace zv::story
