// What the offset calibration screen measures and decides, without the screen: the loop clock, which taps count,
// the steps (video, audio, check), when the next-step button may be pressed, the suggested corrections, the
// hit-sound switch and the stored offsets. The screen shows it and feeds it touches and clock readings.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

class Preferences;

enum class EnterFrom { BeforeIntro = 0, Settings = 1 };

enum class TapMark { Early, Late, OnTime };

class OffsetCalibration {
public:
    static constexpr double zeroTimePoint = 1.5;  // the beat within each loop, seconds
    static constexpr double loopTime = 2.0;
    static constexpr int totalStep = 3;
    static constexpr float kMaxOffset = 0.9f;
    static constexpr float kDefaultHitSoundVolume = 1.0f;

    OffsetCalibration(Preferences& preferences, EnterFrom from);

    // The clock of the current step: the screen's own time in step 0, the track's time in the others.
    // Step 0 starts its clock at the first reading.
    void UpdateClock(double sceneTime, double audioTime);
    [[nodiscard]] double CurrentTime() const { return currentTime_; }
    [[nodiscard]] double LoopPosition() const;
    [[nodiscard]] int64_t LoopIndex() const;

    // A touch in the tap area, `age` seconds old (its stamp minus the input clock, so 0 or negative). Steps 0 and
    // 1 take one tap per loop near the beat; step 2 marks every tap. The next step may then begin on its own.
    struct TapOutcome {
        bool accepted = false;
        std::optional<TapMark> mark;  // step 2
        bool advanced = false;        // the step advanced by itself (before the tutorial)
    };
    TapOutcome Tap(double age);

    // The counter runs with the loops when entered from the settings; run once a frame after the taps.
    void AfterTaps();

    // The next-step button: in steps 0 and 1 only with records, and either enough agreeing taps or many taps.
    [[nodiscard]] bool SaveInteractable() const;
    // Counter shown in the theme colour when this many taps agree.
    [[nodiscard]] bool CounterHighlighted() const;

    // Next step; after the last stores both offsets. True when the screen is to leave.
    bool Save();

    void AddVideo(float delta);
    void AddAudio(float delta);
    void ApplyUpSuggestion();
    void ApplyDownSuggestion();
    [[nodiscard]] bool UpSuggestionInteractable() const { return upInteractable_; }
    [[nodiscard]] bool DownSuggestionInteractable() const { return downInteractable_; }

    void HitSoundOn();
    void HitSoundOff();
    [[nodiscard]] bool IsHitSoundOn() const;

    // The latency bound of the audio path, taken when the audio step begins.
    void SetAudioLatency(double lowerBound) { audioLatencyLB_ = lowerBound; }

    [[nodiscard]] int CurrentStep() const { return currentStep_; }
    [[nodiscard]] int StepCounter() const { return stepCounter_; }
    [[nodiscard]] int MaxTapCount() const { return maxTapCount_; }
    [[nodiscard]] float DrawOffset() const { return drawOffset_; }
    [[nodiscard]] float SoundOffset() const { return soundOffset_; }
    [[nodiscard]] const std::vector<double>& StepRecords(int step) const;
    // Clears the loop bookings, when the track restarts.
    void ClearBookings() { bookFlags_ = 0; }

private:
    [[nodiscard]] int LoopSlot() const;
    void Accept(std::vector<double>& records, double inlier);

    Preferences& preferences_;
    EnterFrom from_;
    int currentStep_ = 0;
    int maxTapCount_;
    int stepCounter_ = 0;
    uint32_t bookFlags_ = 0;
    double currentTime_ = 0.0;
    bool isFirstCall_ = true;
    double firstCallTime_ = 0.0;
    double audioLatencyLB_ = 0.0;
    float drawOffset_ = 0.0f;
    float soundOffset_ = 0.0f;
    float savedHitSoundVolume_ = 0.0f;
    float upSuggestion_ = 0.0f;
    float downSuggestion_ = 0.0f;
    bool upInteractable_ = false;
    bool downInteractable_ = false;
    std::vector<double> step1Record_;
    std::vector<double> step2Record_;
};

}  // namespace zv
