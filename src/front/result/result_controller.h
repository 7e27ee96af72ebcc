// The result panel of "Scenes/UI": the record of the play just ended (score roll, grade, counts, early and late
// splits, the hit-timing histogram, the track and its difficulty), the local best merged and the play uploaded,
// the pay-out of what the reward step queued and what story progress still owes, one notice per unlock, and the
// exits: back to the list, the story or the title, retry, share, and the next track of a course.
#pragma once

#include "core/save/best_score.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zv {
class NewRewardBar;
class SkinLoader;
class Animator;
class Button;
class CanvasGroup;
class Image;
class Label;
class Object;
namespace kit {
class CoverArt;
class PanelShape;
}  // namespace kit
namespace ui {
class UIManager;
}
struct StorageService;
}  // namespace zv

namespace zv::front {

struct FrontPorts;

class ResultController : public Component {
public:
    inline static bool IsNewRecord = false;
    // The hand-over of the cover shown; the panel releases it.
    inline static SpriteHandle CoverHandle;

    // --- scene references ---
    Ref<Label> dec, rec, lost, decPlusP2, earlyP2, lateP2, earlyP3, lateP3, maxCombo, allCombo;
    Ref<Label> best, score2, delta, title, musician, difficulty, newBestMark, badgeText;
    Ref<Label> gradeText, coinsText, naviText, explorationTitle, explorationDelta;
    Ref<Object> coinsRow, naviRow, explorationRow;
    Ref<NewRewardBar> newRewardBar;
    Ref<kit::PanelShape> gradePlate;
    Ref<CanvasGroup> recGroup, lstGroup;
    std::vector<Ref<Image>> judgeTimingStatRects;
    Ref<Image> resultBackgroundImage, cover;
    Ref<kit::CoverArt> coverArt;
    std::vector<Ref<Button>> afterTollEnableButtons;
    Ref<Button> retryButton;
    Ref<ui::UIManager> uiManager;
    Ref<Object> pWorker;
    Ref<Animator> animator;
    Ref<Object> gradeInfinityBlur, gradeAaaBlur, gradeParticles, rollingAudio;
    // The player's character beside the record, in the skin in use and its grade's picture; it speaks the result.
    Ref<SkinLoader> tachieDisplay;
    bool test = false;
    // The picture the album carousel shows for the album of a track; none: the backdrop stays.
    std::function<SpritePtr(const std::string& track)> albumPicture;
    // Puts the album carousel on an album by its index; none: the run's ports are asked.
    std::function<void(int index)> setCarouselIndex;

    // --- play state ---
    BestScoreRecord newPlayRecord;
    int _oldBest = 0;
    int _currentBest = 0;
    int _gradeIndex = 10;
    bool _isFC = false, _isAD = false, _isClear = false;
    float scoreRoller = 0.0f;
    bool isBackToTTS = false;
    bool _started = false;
    std::string shikaEndIndex;

    // Animation hooks.
    void ActivateGradeAnimation();
    void ActivateParticlesAndBlur();
    void BurstFlash();
    void CheckThenActivateRollingAudio();
    void InactivateRollingAudio();
    void TollCoins();

    // Exits.
    void BackClick();
    void RetryClick();
    // A picture of the result through the device's share sheet; the player is told where it went.
    void ShareClick();
    void ChallengeNextSongClick();

    // The side event's accounting of this play (no step of the result calls it).
    void ShikaDataCount(const std::string& address, int level);

    [[nodiscard]] bool Opened() const { return opened_; }
    [[nodiscard]] bool Tolled() const { return tolled_; }
    [[nodiscard]] bool NoticesDone() const { return noticesDone_; }
    [[nodiscard]] bool UploadDone() const { return uploadDone_; }
    [[nodiscard]] bool UploadOk() const { return uploadOk_; }
    [[nodiscard]] const std::string& BackgroundKey() const { return backgroundKey_; }
    [[nodiscard]] const char* TypeName() const override { return "ResultController"; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void Update() override;
    void OnDestroyed() override;

private:
    Routine Opening();
    Routine RevealWait();
    Routine ShowCharacter(int clearType, bool newScore, int score);
    Routine MusicFadeIn();
    Routine Toll(std::vector<std::string> tracks, std::vector<std::string> sections, std::vector<std::string> skins);
    Routine NoticeChain(std::vector<std::string> tracks, std::vector<std::string> sections,
                        std::vector<std::string> skins);
    Routine ChallengeAfterUpload();
    void TryUpdateScore(const BestScoreRecord& record);
    void EnableButtons();
    [[nodiscard]] std::optional<std::string> PictureKey(const std::string& track, int difficulty) const;
    [[nodiscard]] StorageService* Storage() const;
    [[nodiscard]] FrontPorts* Ports() const;

    bool opened_ = false;
    bool tolled_ = false;
    bool noticesDone_ = false;
    bool uploadDone_ = false;
    bool uploadOk_ = false;
    bool sharing_ = false;
    std::string backgroundKey_;
    SpriteHandle backgroundHandle_;
    ClipHandle musicHandle_;
    audio::AudioSource music_;
    ClipHandle gradeClip_;
    audio::AudioSource gradeVoice_;
};

// The sound of the rolling score: a loop that sounds while its object is active (the reveal switches it).
class LoopingCue : public Component {
public:
    std::string key = "sounds/result_roll";
    [[nodiscard]] bool Sounding() const { return source_.IsPlaying(); }
    [[nodiscard]] const char* TypeName() const override { return "LoopingCue"; }

protected:
    void OnEnabled() override;
    void Update() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    ClipHandle clip_;
    audio::AudioSource source_;
    bool wanted_ = false;
    bool started_ = false;
};

// The grade's own sound: a sting whose brightness follows the grade, from the top two to the lowest three.
[[nodiscard]] const char* GradeClipKey(int gradeIndex);

}  // namespace zv::front
