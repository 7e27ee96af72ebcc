// The main menu's root script: its opening routine settles the player's state each time the menu opens (caption
// fonts by language, the settings overlay when a sub-screen asked for it, the story-progress label, the menu-time
// achievement checks, the owed story rewards shown one dialog at a time and then committed, and the gating of the
// challenge, ranked-battle and butterfly-chapter buttons); its methods are the main buttons' handlers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class Button;
class Graphic;
class Label;
class Object;
struct FrontServices;
struct InvarianceActions;

class MenuStartUp : public ComponentOf<MenuStartUp> {
public:
    static constexpr const char* kOpenerSection = "1-6";  // its viewing opens challenge and ranked battle
    static constexpr const char* kEventChallengeId = "qeb_2025";
    static constexpr Color kOpen{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kClosed{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr Color kSeasonEnded{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    Ref<Label> currentProgress;
    std::vector<Ref<Label>> mainButtonTexts;
    Ref<Button> challengeButton;
    Ref<Graphic> challengeButtonImage;
    Ref<Object> challengeButtonTips;
    Ref<Button> RankButton;
    Ref<Graphic> RankButtonImage;
    Ref<Object> SeasonOpenTips;
    Ref<Graphic> SeasonOpenTipsImage;
    Ref<Object> SeasonOpenText;
    Ref<Object> ButterflyButton;
    std::string _checkedLanguage;

    void QuickPlayClick();
    void TryOpenChallengeScene();
    void TryOpenRankScene();
    void OpenStoryChapterSelect();
    void SetChallengeId();
    void BackToTapToStart();
    void RankButtonInit();
    Routine CheckAndSetBattleScene();
    void _checkLanguage();

    // The developer aids: every background celebration in turn, and one question with its answer logged.
    Routine test();
    Routine t(int x);

    // The furthest unlocked main-story section key, or "".
    [[nodiscard]] static std::string FurthestSection(const std::function<bool(const std::string&)>& isUnlocked);
    // Whether the owed sections stop this opening (the story section screen reconciles those itself).
    [[nodiscard]] static bool StoryScreenReconciles(const InvarianceActions& actions);
    // The butterfly badge: the first mix of the chapter's track open, and not all three.
    [[nodiscard]] static bool ShowButterfly(const std::function<bool(const std::string&)>& anyDifficultyUnlocked);

    // Steps of the last opening, for checks: the actions committed, once committed.
    [[nodiscard]] bool Committed() const { return committed_; }
    [[nodiscard]] bool OpeningEnded() const { return openingEnded_; }

protected:
    void Start() override;
    void Update() override;

private:
    FrontServices* Services();
    Routine Opening();
    void Go(const std::string& scene);
    void Notice(const std::string& bodyKey, const std::string& suffix = {});

    std::vector<float> captionSizes_;
    bool committed_ = false;
    bool openingEnded_ = false;
};

}  // namespace zv
