// The play controller: runs one play in the play scene. It owns the draw clock and the life, starts the song when
// the intro says so, keeps score, combo and life shown, notices the song's end and the play's failure, and
// pauses. The deciding parts are plain rules (life_rules, play_end, pause_detector); this component wires them.
#pragma once
#include "engine/assets/assets.h"
#include "engine/scene/component.h"
#include "play/background_key.h"
#include "play/judge/judge_session.h"
#include "play/pause_detector.h"
#include "play/play_end.h"
#include "play/play_settings.h"
#include "play/views/special_note_switches.h"

#include "core/save/best_score.h"

#include <memory>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class Chart;
class Label;
class Image;
class Canvas;
class Camera;
class Object;
class RootTimeVar;
class SongClock;
class JudgeSystemWrap;
class PlayModePlugin;
class StageShowPort;
class GamePlayComboNumber;
class GamePlayBorderNumber;
class LifeBarDisplayManager;
class RawImage;
class VideoSurface;
enum class LifeTypeEnum;

class GameControl final : public Component, public JudgeHost {
public:
    GameControl();
    ~GameControl() override;

    // --- class-wide: the settings of the coming play, read when it opens ---
    inline static PlaySettings settings;
    [[nodiscard]] static LifeTypeEnum LifeType();
    static void SetLifeType(LifeTypeEnum type);
    // The mode that joins the next play, or none; set by the mode's launcher, wired in app/.
    inline static PlayModePlugin* playModePlugin = nullptr;
    // The story's show timeline of the next play, or none.
    inline static StageShowPort* stageShow = nullptr;
    // The one-time guide to the pause panel, from the settings' guides; none: no guide.
    struct PauseGuide {
        std::function<bool()> hasBeenRead;
        std::function<void()> activate;  // shows the guide, 1.5 s after both buttons were pressed
    };
    inline static PauseGuide pauseGuide;
    // What the rewards of a play read of it beside its record.
    struct PlayFacts {
        bool clear = false;
        int specialCVDec = 0;     // special CV notes decrypted
        int specialCVAll = 0;     // special CV notes in the chart
        bool tslNotes = false;    // the play showed the special fragment notes
        bool tslAllHit = false;   // and none of them was lost
    };
    // What the end of play asks of the save, the rewards and the battle, wired in app/; each may be empty.
    struct EndPorts {
        std::function<void()> startSaveSync;                      // quiet, no completion
        std::function<bool(const PlayFacts&)> doReward;           // true: the rewards sent the player elsewhere
        std::function<void(const BestScoreItem&)> battleDone;  // merge, upload and report a battle's record
    };
    inline static EndPorts endPorts;
    // The content's background rules; the views load the folder that backgroundKey names.
    inline static BackgroundTables backgroundTables;
    inline static bool tutorialFlag = false;
    inline static bool tutorialTapFlag = false;

    // --- scene references, set by the layout ---
    Ref<SongClock> enhancedAudioSource;
    Ref<JudgeSystemWrap> judgeSystemWrap;
    Ref<Camera> mainCamera;
    Ref<Label> score;
    Ref<GamePlayComboNumber> comboNumber;
    Ref<GamePlayBorderNumber> borderNumber;
    Ref<LifeBarDisplayManager> lifeBarDisplayManager;
    Ref<Object> pauseCanvasObject;
    Ref<Canvas> canvas;
    std::array<Ref<Image>, 2> pauseButtonImages;
    Ref<Object> pausingProto;  // the pause panel's template, inactive
    Ref<Object> apfcEffectRoot;
    std::vector<Ref<Object>> apObjects;  // shown by an all-perfect end
    std::vector<Ref<Object>> fcObjects;  // shown by a full-combo end
    Ref<Canvas> backgroundCanvas;        // stands at 84 / 90 of the appear distance
    Ref<Image> gameplayNormalImage;      // the background folder's common picture
    Ref<Image> gameplayShineImageTop;    // its shine, along the top and the bottom
    Ref<Image> gameplayShineImageBottom;
    Ref<VideoSurface> edVideoPlayer;               // the video background, on the tracks that have one
    std::vector<Ref<RawImage>> edBackgroundImages;  // show its pictures

    // 1 switches the bar to the white gauge and the VODEDADAVUZ rule, 0 back to the normal one; others nothing.
    void ChangeLifeBarType(int targetType);

    // --- play state ---
    std::shared_ptr<Chart> chart;
    int hit = 0;
    int all = 0;
    int _life = 1'000'000;
    float _rollingScore = 0.0f;
    int targetScore = 0;
    int trueScore = 0;
    int missIndicator = 3;
    bool _scoreControled = false;
    bool _initialPlaySuppressed = false;
    bool _disablePausing = false;
    bool _isLoadingBackground = false;
    bool _clear = true;
    bool _battleClear = true;
    double apfcEffectWaitTimestamp = 0.0;
    std::string backgroundKey;  // set before the first frame
    // Whether this play shows the special CV and fragment notes, decided once when the scene is built; the judge
    // and the views read it as they start.
    SpecialNoteSwitches specialNotes;
    // The same switches of the play made last; they outlive the play scene for the result that follows it.
    inline static SpecialNoteSwitches lastSpecialNotes;

    [[nodiscard]] RootTimeVar& DrawTime() { return *drawTimeVar_; }
    [[nodiscard]] float DrawClock() const;
    [[nodiscard]] float JudgeClock() const;
    [[nodiscard]] const PlayEndLatch& EndLatch() const { return endLatch_; }

    // The intro's event: schedules the song 1.5 s ahead unless a pause or the tutorial holds it back.
    void GameStart();
    // One press of pause button `my`; the pause buttons press with logicOk false.
    void ClickPause(int my, bool logicOk);
    void ClickPauseDelegate(int my) { ClickPause(my, false); }
    // For a developer's progress bar: the song jumps by `deltaSecond` after a short lead.
    void ChangeTime(float deltaSecond);
    // Leaves the pause: the song resumes after a lead-in of `lead` seconds.
    void Resume(double lead);
    // For the in-play offset board: every play preference read again, and a new time base from the stored audio
    // offset, replacing the one in use.
    void ReapplySettings();

    // JudgeHost.
    void AddHP(EJudgeResult result, float multiplier) override;
    void AddHPSpecial(int delta) override { _life += delta; }
    void ExtraCallbackOnSuperPerfect() { AddHP(EJudgeResult::Decrypted, 0.0f); }
    void ActivateAPFCEffect(bool isFC) override;
    [[nodiscard]] bool IsSongPlaying() const override;
    [[nodiscard]] bool TouchOverInterface(const JudgeTouch& touch) const override;

    // Once the end of play made them: the record (also in the hand-over) and the scene it leaves for.
    [[nodiscard]] const std::optional<BestScoreItem>& Record() const { return record_; }
    [[nodiscard]] const std::string& NextScene() const { return nextScene_; }
    [[nodiscard]] const char* TypeName() const override { return "GameControl"; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void Start() override;
    void Update() override;

private:
    void SetGlobalArgs();
    [[nodiscard]] std::unique_ptr<RootTimeVar> MakeTimeBase();
    [[nodiscard]] int MyBestScore() const;
    // Loads the background folder's two pictures; the per-frame work waits for them. A track with a video
    // background loads that instead, and the play does not wait for it.
    Routine SetGamePlayBackground();
    Routine LoadVideoBackground(std::string key);
    // The video follows the draw clock, and starts once the song plays and the draw clock has reached 0.
    void FollowVideo(bool start);
    void Fail();
    void RunPauseGuide();
    Routine ShowPauseGuide();
    // The end of play: waits for the end effects, makes the record, and leaves for the next scene.
    Routine EndOfPlay();
    void OnAppPause(bool paused);
    void OnAppFocus(bool focused);
    // A set-piece or a show that runs through the app's comings and goings.
    [[nodiscard]] bool AppEventsIgnored() const;

    std::unique_ptr<RootTimeVar> drawTimeVar_;
    PlayEndLatch endLatch_;
    PauseDetector pauseDetector_;
    std::string scoreText_;
    std::string nextScene_;
    std::optional<BestScoreItem> record_;
    bool guideActivated_ = false;
    float obsBackTime_ = 0.0f;
    int borderFrames_ = -1;  // frames until the bottom number first shows the full score
    int fadeFrames_ = 0;
    std::vector<SpriteHandle> spriteHandles_;
    BytesHandle videoBytes_;
    Connection pauseConnection_;
    Connection focusConnection_;
};

}  // namespace zv
