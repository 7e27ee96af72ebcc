// The scene "Scenes/Challenge": course selection, the pre-play panel, the single-track result with its HP bar and
// between-track countdown, and the course result. The panel manager moves between them; the play scene returns
// here after every track with the panel pair that opens the single-track result, and after a pause exit with the
// pair that opens the selection.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/best_score.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "modes/challenge/challenge_session.h"
#include "play/play_mode_plugin.h"

namespace zv {
class Button;
class CanvasGroup;
class Image;
class Label;
class Object;
namespace ui {
class UIManager;
}
namespace kit {
class PanelShape;
}
namespace modes {
class PlayLoader;
class TrackCover;
}  // namespace modes
}  // namespace zv

namespace zv::challenge {

class ChallengeBackend;

// Registered panel groups of the scene, in the order the play's pairs name them.
enum ChallengePanel : int { kSelectPanel = 0, kPreparePanel = 1, kSelectAgainPanel = 2, kTrackResultPanel = 3,
                            kCourseResultPanel = 4, kPrepareAgainPanel = 5 };

// The colour and look a course is shown in, by its id.
[[nodiscard]] EDifficulty DisplayDifficulty(const std::string& id);
// The content key of a course's title picture.
[[nodiscard]] std::string SelectTitleKey(const std::string& id);
// The list position of a course: (n + 1) / 10 for the number in the third part of its id; none without one.
[[nodiscard]] std::optional<float> ScrollOfCourse(const std::string& id);
// "3time_day 5time_hour" with the texts given: whole days, then the hours part.
[[nodiscard]] std::string TimeLeftText(std::int64_t secondsLeft, const std::string& day, const std::string& hour);
// "SP Dan: Track n/4" for a special course, else the id's last two characters + " Dan: Track n/4".
[[nodiscard]] std::string TrackInfoLine(const std::string& id, bool special, int track);
// Stars of a finished run: 1 and one per star border the lowest HP stayed at or above, when every track was
// cleared; otherwise 0.
[[nodiscard]] int CountStars(const std::vector<BestScoreRecord>& scores, const ChallengeVariables& run);
// A course's name on the screens: its text key, else the id's last part.
[[nodiscard]] std::string CourseName(const ChallengeModel& model);

class ChallengeSelectController;

class ChallengeItemController final : public ComponentOf<ChallengeItemController> {
public:
    Ref<kit::PanelShape> shape;
    Ref<Label> title;
    Ref<Label> subtitle;
    Ref<Label> starsText;
    Ref<Label> badgeText;
    Ref<Object> newBadge;
    Ref<Object> timeLimitBudge;
    Ref<Label> timeLimitText;
    Ref<Object> qebMark;
    Ref<ChallengeSelectController> challengeSelectController;
    std::string id;
    ChallengeModel::Type type = ChallengeModel::Type::Common;
    bool isSelected = false;

    void Initialize(const ChallengeModel& model);
    void ReportSelectButtonClicked();
    void _setSelect(bool value);

    [[nodiscard]] const char* TypeName() const override { return "ChallengeItemController"; }
};

class ChallengeAwardItemController final : public ComponentOf<ChallengeAwardItemController> {
public:
    Ref<Label> itemText;  // the kind of reward
    Ref<Label> awardNum;
    Ref<Label> starsText;
    Ref<Object> isReceive;
    Ref<CanvasGroup> awardBg;

    void Initialize(const ChallengeModel::ChallengeReward& reward);
    [[nodiscard]] const char* TypeName() const override { return "ChallengeAwardItemController"; }
};

class ChallengeSelectController final : public ComponentOf<ChallengeSelectController> {
public:
    struct TrackItem {
        Ref<Label> trackNo;
        Ref<modes::TrackCover> trackImage;
        Ref<Label> trackTitleText;
        Ref<kit::PanelShape> chartDifficultyBackground;
        Ref<Label> chartDifficultyText;
    };

    std::array<TrackItem, kCourseTracks> trackItems;
    Ref<Label> ChallengeDanText;
    Ref<Label> ChallengePayDataParticle;
    Ref<Label> GradesSum;
    Ref<Label> GradesImage;
    Ref<Label> MaxHp;
    std::array<Ref<Label>, 3> GradesStarList;
    Ref<Object> challengeItemListContainer;
    Ref<Object> challengeAwardItemListContainer;
    Ref<Label> emptyText;
    Ref<Button> playButton;
    Ref<kit::PanelShape> scorePanel;
    Ref<kit::PanelShape> rewardInfoPanel;
    Ref<Object> normalPageTab;
    Ref<Object> specialPageTab;
    Ref<modes::TrackCover> TransitionCoverImage;
    Ref<ui::UIManager> uiManager;

    std::map<std::string, Ref<ChallengeItemController>> ChallengeItemControllerDict;
    std::vector<Ref<Object>> awardItemList;
    std::vector<std::string> sortedMetaList;
    std::vector<EDifficulty> ActiveDifficultyList;
    std::string selectedChallengeId;
    std::optional<ChallengeBestRecord> displayBestRecord;
    ChallengeModel::Type pageType = ChallengeModel::Type::Common;
    float listScroll = 0.0f;
    float listRowWidth = 1040.0f;  // canvas units, set by the layout
    int forceChance = 1;
    bool _started = false;
    bool openedAfterPauseExit = false;

    void OnReportSelectChallenge(ChallengeItemController& item, bool isForce);
    void OnReportSwitchChallengePage(ChallengeModel::Type type);
    void SwitchNormalChallenge() { OnReportSwitchChallengePage(ChallengeModel::Type::Special); }
    void SwitchSpecialChallenge() { OnReportSwitchChallengePage(ChallengeModel::Type::Common); }
    void ShowCommonPage() { OnReportSwitchChallengePage(ChallengeModel::Type::Common); }
    void ShowSpecialPage() { OnReportSwitchChallengePage(ChallengeModel::Type::Special); }
    void StartClick();
    void BackClick();
    [[nodiscard]] bool IsStarted() const { return opened_; }

    [[nodiscard]] const char* TypeName() const override { return "ChallengeSelectController"; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void ShowEmpty();
    ChallengeItemController* Selected() const;
    bool runRequested_ = false;
    bool runAnswered_ = false;
    bool opened_ = false;
};

// The pre-play panel: shows the coming track, loads its chart and song, and opens the play.
class ChallengePrepare final : public ComponentOf<ChallengePrepare> {
public:
    Ref<Label> orderText;
    Ref<Label> titleText;
    Ref<Label> difficultyText;
    Ref<modes::TrackCover> cover;
    Ref<modes::PlayLoader> loader;
    Ref<ui::UIManager> uiManager;
    float minimumShow = 2.0f;  // seconds the panel shows before the play opens

    [[nodiscard]] const char* TypeName() const override { return "ChallengePrepare"; }

protected:
    void OnEnabled() override;
    void Update() override;

private:
    float shown_ = 0.0f;
    bool ready_ = false;
    bool leaving_ = false;
};

// The single-track result's HP bar: the run's HP and its shields after the track.
class SingleSongResiltBloodBar final : public ComponentOf<SingleSongResiltBloodBar> {
public:
    Ref<Image> Blood;
    Ref<Label> HPNum;
    Ref<Object> shieldRoot;
    std::vector<Ref<Image>> Shields;
    float barHeight = 405.0f;

    void Build();
    [[nodiscard]] const char* TypeName() const override { return "SingleSongResiltBloodBar"; }

protected:
    void OnEnabled() override { Build(); }
};

// The single-track result of a course track: its score, the upload of the play, and the way on.
class CourseTrackResult final : public ComponentOf<CourseTrackResult> {
public:
    Ref<Label> scoreText;
    Ref<Label> titleText;
    Ref<Label> countsText;
    Ref<Label> verdictText;
    Ref<Button> nextButton;
    Ref<ui::UIManager> uiManager;
    Ref<modes::TrackCover> nextCover;

    // Once per panel: the next track's pre-play panel, or the course result after the last or a failed track.
    void ChallengeNextSongClick();
    [[nodiscard]] bool Uploaded() const { return uploaded_; }

    [[nodiscard]] const char* TypeName() const override { return "CourseTrackResult"; }

protected:
    void OnEnabled() override;
    void Update() override;

private:
    bool nextUsed_ = false;
    bool uploaded_ = false;
    float enableIn_ = -1.0f;
};

// The countdown between tracks. It reads the upload's flag before the result panel clears it, so it updates
// first (a lower order).
class ChallengeTimeBar final : public ComponentOf<ChallengeTimeBar> {
public:
    static constexpr float kCountdown = 60.0f;
    static constexpr int kUpdateOrder = -10;

    Ref<Label> CurrentInfo;
    Ref<Label> CountCaption;  // over the countdown; hidden when none runs
    Ref<Label> CountDown;
    Ref<Image> barFill;
    Ref<Label> NextButtonText;
    Ref<CourseTrackResult> resultController;
    int CountdownLock = 0;  // 0 idle, 1 armed, 2 counting

    ChallengeTimeBar() { SetOrder(kUpdateOrder); }
    void StartCountdown();
    void StopCountdown();
    void NEXT();
    [[nodiscard]] float Remaining() const { return remaining_; }

    [[nodiscard]] const char* TypeName() const override { return "ChallengeTimeBar"; }

protected:
    void OnEnabled() override;
    void Update() override;

private:
    bool counting_ = false;
    float remaining_ = 0.0f;
    float tick_ = 0.0f;
};

// The course result: the four tracks, the totals, the HP and shields left and the stars; reports the run.
class ChallengeResultController final : public ComponentOf<ChallengeResultController> {
public:
    struct Row {
        Ref<Object> filled;
        Ref<modes::TrackCover> cover;
        Ref<Label> trackName;
        Ref<Label> difficulty;
        Ref<Label> score;
        Ref<Label> grade;
        Ref<kit::PanelShape> difficultyBG;
    };
    std::array<Row, kCourseTracks> rows;
    Ref<Label> verdict;
    Ref<kit::PanelShape> verdictPanel;
    Ref<Label> decV, recV, lostV, totalScore, oldBestScore, bloodNum;
    std::array<Ref<Label>, 3> stars;
    Ref<Image> bloodFill;
    Ref<Object> shieldRoot;
    Ref<ui::UIManager> uiManager;
    int Score = 0;
    int starsEarned = 0;
    bool reported = false;

    void BackToSelect();
    [[nodiscard]] const char* TypeName() const override { return "ChallengeResultController"; }

protected:
    void OnEnabled() override;

private:
    bool built_ = false;
};

// Where a shield sits on the single-track bar (y) and on the course result's strip (x).
[[nodiscard]] float ShieldBarY(int border, int maxHp, float height = 405.0f);
[[nodiscard]] float ShieldStripX(int border, int maxHp);

// The course plug-in the pre-play panel hands the play.
[[nodiscard]] PlayModePlugin& CoursePlugin();

}  // namespace zv::challenge
