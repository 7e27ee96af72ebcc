// The scene "Scenes/RankScenes": the battle lobby, ban and pick, the battle result with the rating settlement,
// the rankings and the phase awards, and the player cards they show. The screens never hear from the battle
// client: each polls the battle state once a frame and lowers the one-shot flags it consumes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue/difficulty.h"
#include "engine/render/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Label;
class Object;
namespace kit {
class PanelShape;
}
namespace modes {
class PlayLoader;
class TrackCover;
}  // namespace modes
}  // namespace zv

namespace zv::battle {

class BattleServices;
class BattleSession;
class RankMainManager;

// The player's own facts the cards and the rankings show; from the save and the backend's account.
struct PlayerFacts {
    std::string name = "(Offline)";
    std::string nameTag;
    std::string backgroundId = "BGDefault";
    std::string skinId = "vuderi/default";
    std::string titleId = "NWelcomeBack";
    int level = 0;
    int rating = 0;
};
// Read from the save; the name from `nameSource` when the app gives one.
[[nodiscard]] PlayerFacts OwnFacts();
void SetPlayerNameSource(std::function<std::pair<std::string, std::string>()> nameSource);

// The name of a tier and its colour, as the emblems show them.
[[nodiscard]] std::string TierName(int tier);
[[nodiscard]] Color TierColour(int tier);
// The display name of a title style, or the default title's.
[[nodiscard]] std::string TitleName(const std::string& titleId);
// The first letter of a skin's character, upper case, for the avatar.
[[nodiscard]] std::string AvatarLetter(const std::string& skinId);

// One card record (a player of a battle).
struct ShowPlayerInfo {
    std::string name;
    std::string nameMask;
    bool nameHide = false;
    std::string bgID;
    std::string avatarID;
    int level = 0;
    std::string titleID;
    int rating = 0;
    bool ratingHide = false;
    int battleRating = 0;
    bool isZO = false;
};

// The name line of a card: the name and, unless hidden, "#" and the tag in grey.
[[nodiscard]] std::string CardName(const ShowPlayerInfo& info);

class RankPlayerInfoController final : public ComponentOf<RankPlayerInfoController> {
public:
    Ref<kit::PanelShape> BG;
    Ref<Label> PlayerAvatar;
    Ref<Image> AvatarBack;
    Ref<Label> Level;
    Ref<Label> Name;
    Ref<Label> Title;
    Ref<Object> RatingBG;
    Ref<Label> Rating;
    Ref<Label> BattleRankImg;
    std::optional<ShowPlayerInfo> shown;
    bool isPlayer = false;  // a result card of the player: drawn from the player's own values

    void Init(const std::optional<ShowPlayerInfo>& record);
    [[nodiscard]] const char* TypeName() const override { return "RankPlayerInfoController"; }
};

// Forwards the tier block's animation events to the lobby.
class PlayerInfoAnimatorSet final : public ComponentOf<PlayerInfoAnimatorSet> {
public:
    Ref<RankMainManager> rankMainManager;
    void SetShow();
    void SetHide();
    [[nodiscard]] const char* TypeName() const override { return "PlayerInfoAnimatorSet"; }
};

class RankMainManager final : public ComponentOf<RankMainManager> {
public:
    Ref<Object> selectSongManager;
    Ref<Object> RankResultSub;
    Ref<CanvasGroup> RankInfo;
    Ref<Label> SeasonText, CurrentStage, SeasonExpirationTime, DailyOpenTime, AnnouncementText;
    Ref<Object> PlayerInfo;
    Ref<Label> CurrentRankType, CurrentRank, CurrentRankNum;
    Ref<Image> ScoreBar;
    Ref<Button> StartButton;
    Ref<kit::PanelShape> StartButtonShape;
    Ref<Label> StartName, ProhibitedTime, MatchingTimerText;
    Ref<Object> MatchingAni, MatchingTips;
    Ref<CanvasGroup> RankingsInfo, PhaseAwardPanel;
    Ref<Object> CommonUserInfo, BackBtn, OptionsBtn, BackBattleMenuBtn;
    Ref<Button> RankingsInfoButton, PhaseAwardButton;
    Ref<Animator> animator;  // "ShowTips" calls EnterSelectSongSub

    bool IsRank = false;
    bool startRankBool = false;
    int searchSeconds = 0;
    bool searchTimerRunning = false;

    void StartRank();
    void OpenRankingsInfo();
    void OpenPhaseAwardPanel();
    void ClosePanel();
    void EnterSelectSongSub();
    void ShowOtherElement();
    void HideOtherElement();
    void BackClick();
    void OptionsClick();
    // Developer operations: a fake match, and the closed-hours hint.
    void Test1();
    void Test2();

    [[nodiscard]] const char* TypeName() const override { return "RankMainManager"; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void Update() override;

private:
    void Initialise();
    void ShowSearching(bool searching);
    void FinishPress();
    void Fade(CanvasGroup* from, CanvasGroup* to);
    BattleServices* services_ = nullptr;
    bool pressPending_ = false;
    bool pressDone_ = false;
    float searchClock_ = 0.0f;
    double unbanAt_ = 0.0;
    bool banCountdown_ = false;
    float banClock_ = 0.0f;
    float newUserClock_ = -1.0f;
    float newUserStep_ = 0.0f;
    // A panel opening: waiting for the season, then the list.
    enum class Opening { None, Rankings, Awards };
    void OpenPanel(Opening which);
    Opening opening_ = Opening::None;
    int openingStep_ = 0;
    double openingDeadline_ = 0.0;
    std::int64_t rankListTimeBefore_ = 0;
    bool seasonAnswered_ = false;
    struct Fading {
        Ref<CanvasGroup> from, to;
        float time = 0.0f;
    };
    std::optional<Fading> fading_;
};

class SelectSongManager;

class RankingsSongItemCtr final : public ComponentOf<RankingsSongItemCtr> {
public:
    Ref<SelectSongManager> selectSongManager;
    Ref<modes::TrackCover> Cover;
    Ref<Label> SongName;
    Ref<kit::PanelShape> DifficultyColorImage;
    Ref<Label> Level;
    Ref<Label> GlobGrade;
    Ref<kit::PanelShape> SelectImage;
    Ref<Label> BanTips1;  // the player's own ban
    Ref<Label> BanTips2;  // the opponent's
    Ref<Button> button;
    Ref<CanvasGroup> group;
    int thisNum = 0;
    std::string address;
    std::string lastTrigger;  // "Self", "Opponent" or "Bouth" once the bans are shown

    void Init(int songNum, const std::string& trackAddress, EDifficulty difficulty);
    void SelectThis();
    void StatusChange(int selected);
    void Trigger(const std::string& name);
    [[nodiscard]] const char* TypeName() const override { return "RankingsSongItemCtr"; }
};

class SelectSongManager final : public ComponentOf<SelectSongManager> {
public:
    struct SongItemInfo {
        int SongNum = 0;
        std::string address;
        EDifficulty difficulty = EDifficulty::Detected;
        std::optional<int> SpeacialEffect;
    };

    std::array<Ref<RankPlayerInfoController>, 2> PlayerInfos;
    std::array<ShowPlayerInfo, 2> Playerdatas;
    Ref<Object> SongsCollection;
    std::vector<SongItemInfo> SongItemInfos;
    std::vector<Ref<RankingsSongItemCtr>> CurrentSongItems;
    Ref<Label> SureButtonText;
    int SelectNum = -1;
    float CountDownTime = 20.0f;
    Ref<Button> BanButton;
    Ref<Label> BanSongOverTime;
    Ref<Image> CountdownBarLeft, CountdownBarRight;
    Ref<modes::TrackCover> PrepareCover;
    Ref<Label> PrepareTitle;
    Ref<CanvasGroup> FinalChart;
    Ref<Animator> animator;  // "ShowChart" calls Ani_LoadPrepareSub, Ani_SetPlayAudio, Ani_Ready
    Ref<Object> TWorker;
    bool bansShown = false;
    int banSent = -2;  // the index sent, -2 before any

    void OnSelectSong(RankingsSongItemCtr& item);
    void BanSongButtonEvent();
    void StartCountdown();
    void StopCountdown();
    void ShowCharts();
    void ReadyEnterGame();
    void Ani_LoadPrepareSub();
    void Ani_SetPlayAudio();
    void Ani_Ready();
    // Developer operations: a fake announcement and a fake all-ready.
    void Test();
    void Test2();

    [[nodiscard]] const char* TypeName() const override { return "SelectSongManager"; }

protected:
    void OnEnabled() override;
    void Update() override;
    void OnDestroyed() override;

private:
    void GiveUp(const std::string& why);
    BattleServices* services_ = nullptr;
    bool counting_ = false;
    float countdownLeft_ = 0.0f;
    float tick_ = 0.0f;
    bool loading_ = false;
};

class RankResultSubManager final : public ComponentOf<RankResultSubManager> {
public:
    Ref<CanvasGroup> ResultCanvas;
    Ref<Object> RankSettlementCanvas;
    Ref<CanvasGroup> WaittingTips;
    Ref<Object> RankMainMenu;
    Ref<Object> NextButton, ReportButton, BackButton, RoundButton;
    Ref<Label> WinOrLoseNum, BattleChangeNum;
    Ref<kit::PanelShape> RankSettlementBG;
    Ref<Image> UserScoreBar;
    Ref<Label> UserScoreText, PlayerRankImg, RankUpRankTypeImg, TargetRankImg;
    Ref<Label> score1, maxcombo1, allcombo1, dec1, rec1, lost1, earlyP2_1, lateP2_1, earlyP3_1, lateP3_1, decPlusP3_1;
    Ref<Label> score2, dec2, rec2, lost2, earlyP2_2, lateP2_2, earlyP3_2, lateP3_2, decPlusP3_2;
    std::vector<Ref<Image>> judgeTimingStatRects;
    Ref<modes::TrackCover> Cover;
    Ref<Label> TrackName, TrackMusician, DiffInfo;
    Ref<kit::PanelShape> DiffBg;
    Ref<Label> P1WinOrLose, P2WinOrLose;
    Ref<kit::PanelShape> P1WinBorder, P2WinBorder;
    Ref<RankPlayerInfoController> Player1, Player2;

    bool _isGameOver = false;
    bool _started = false;

    void ShowRankSettlementPanel();
    void Report();
    void BackToBattleMenu();
    void OneMoreRound();
    void FillChart();

    [[nodiscard]] const char* TypeName() const override { return "RankResultSubManager"; }

protected:
    void OnEnabled() override;
    void Update() override;

private:
    void Fill();
    BattleServices* services_ = nullptr;
    float revealClock_ = -1.0f;
    float fillClock_ = -1.0f;
    float settleFade_ = -1.0f;
    float backFade_ = -1.0f;
};

class WinLossSettlementAnimationController final : public ComponentOf<WinLossSettlementAnimationController> {
public:
    Ref<Image> ScoreBar;
    Ref<Label> UserScoreText;
    Ref<Label> PlayerRatingImg;
    Ref<Label> RankUpRankTypeImg;
    Ref<Animator> animator;
    int rankResult = 0;  // 0 same tier, 1 up, 2 down

    void SetScoreBar();
    void SetRankUpScoreBar();
    void SetRankDownScoreBar();
    void ChangeRankImageAndType();
    [[nodiscard]] bool Moving() const { return !moves_.empty(); }

    [[nodiscard]] const char* TypeName() const override { return "WinLossSettlementAnimationController"; }

protected:
    void OnEnabled() override;
    void Update() override;

private:
    struct Move {
        float from, to;
        bool bar;
        float time = 0.0f;
    };
    void SetScoreNum(float from, float to, bool bar);
    [[nodiscard]] std::string NumberText(int value) const;
    std::vector<Move> moves_;
    BattleServices* services_ = nullptr;
};

// One leaderboard row.
struct RankingsModel {
    int RankingNum = 0;
    int RankingScore = 0;
    int RankingIdNum = 0;
    std::string BackGroundId;
    std::string SkinId;
    std::string UserName;
    std::string TitleID;
    bool isMe = false;
};

class RankingsItemController final : public ComponentOf<RankingsItemController> {
public:
    Ref<Label> Ranking1to3Img;  // the medal
    Ref<Label> RankingNum;
    Ref<Label> RankingScore;
    Ref<Label> RankingImage;  // the tier
    Ref<kit::PanelShape> BoardImage;
    Ref<Label> Avatar;
    Ref<Label> Name;
    Ref<Label> Title;
    RankingsModel data;
    int backgroundKind = 3;  // 0 medal row of the player, 1 medal row, 2 plain row of the player, 3 plain row

    void Init(const RankingsModel& record);
    [[nodiscard]] const char* TypeName() const override { return "RankingsItemController"; }
};

class RankingsManager final : public ComponentOf<RankingsManager> {
public:
    Ref<Object> RankListContent;
    Ref<RankingsItemController> MyInfo;
    Ref<Label> UptadeTime;
    Ref<CanvasGroup> MainInfosCanvasGroup;
    Ref<Object> LoadingTips;
    std::vector<Ref<Object>> PlayerInfos;

    void Build();
    [[nodiscard]] const char* TypeName() const override { return "RankingsManager"; }

protected:
    void OnEnabled() override;
};

class PhaseAwardManager final : public ComponentOf<PhaseAwardManager> {
public:
    std::vector<Ref<kit::PanelShape>> LeftList;
    std::vector<Ref<kit::PanelShape>> RightList;
    int L_playerCurrentRankLevel = 0;
    int R_playerCurrentRanking = -1;

    [[nodiscard]] const char* TypeName() const override { return "PhaseAwardManager"; }

protected:
    void OnEnabled() override;
};

}  // namespace zv::battle
