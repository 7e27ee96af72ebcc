/*
 * Turns taps against a two-second loop into a video and a sound offset. UpdateClock sets
 * currentTime_, from which the loop position, index and slot are derived, so it must run before
 * Tap and AfterTaps. Tap records errors in steps 0 and 1 and books the loop; Save moves on,
 * computing both offsets on reaching step 2 and storing them after it. In step 2 the offsets feed
 * back into the clock, so a correction shows at the next reading.
 */
#include "play/calibration/offset_calibration.h"

#include "base/log.h"
#include "engine/platform/preferences.h"
#include "play/calibration/offset_estimate.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr const char* kDrawOffsetKey = "global_draw_ofs";
constexpr const char* kSoundOffsetKey = "global_ofs_set_v3";
constexpr const char* kVolumeKey = "hitSoundVolume";
constexpr double kVideoInlier = 0.04;
constexpr double kAudioInlier = 0.03;
constexpr double kSpread = 0.06;
constexpr double kVideoReach = 0.3;  // taps further from the beat are not taken
constexpr double kAudioReach = 0.5;
constexpr double kOnTime = 0.02;
constexpr int kSpreadToUnlock = 6;
constexpr int kRecordsToUnlock = 11;  // more than this
constexpr int kInliersToHighlight = 8;
constexpr int kTapsFromSettings = 16;
constexpr int kTapsBeforeIntro = 8;
constexpr int kLoopSlots = 32;

}  // namespace

OffsetCalibration::OffsetCalibration(Preferences& preferences, EnterFrom from)
    : preferences_(preferences),
      from_(from),
      maxTapCount_(from == EnterFrom::Settings ? kTapsFromSettings : kTapsBeforeIntro),
      savedHitSoundVolume_(preferences.GetFloat(kVolumeKey, kDefaultHitSoundVolume)) {}

void OffsetCalibration::UpdateClock(double sceneTime, double audioTime) {
    if (currentStep_ == 0) {
        if (isFirstCall_) {
            isFirstCall_ = false;
            firstCallTime_ = sceneTime;
        }
        currentTime_ = (sceneTime - firstCallTime_) + drawOffset_;
    } else {
        // A larger sound offset sets the clock back and a larger draw offset sets it forward; the
        // corrections of step 2 rely on these signs.
        currentTime_ = audioTime - audioLatencyLB_ + drawOffset_ - soundOffset_;
    }
}

double OffsetCalibration::LoopPosition() const { return std::fmod(currentTime_, loopTime); }

int64_t OffsetCalibration::LoopIndex() const { return static_cast<int64_t>(currentTime_ / loopTime); }

int OffsetCalibration::LoopSlot() const {
    const int64_t k = LoopIndex();
    // Loop 33 falls into slot 1, which keeps the shift within the 32 bits of bookFlags_; a
    // negative index takes slot 0.
    return k < 0 ? 0 : static_cast<int>(k % kLoopSlots);
}

const std::vector<double>& OffsetCalibration::StepRecords(int step) const {
    return step == 0 ? step1Record_ : step2Record_;
}

// The records must already hold the new error, as back() and both divisions need at least one. The
// estimates here go only to the log; what lasts is the booked loop, which refuses a second tap,
// and the raised counter.
void OffsetCalibration::Accept(std::vector<double>& records, double inlier) {
    const OffsetEstimate estimate = RANSAC(records, inlier, kSpread);
    double sum = 0.0;
    for (double r : records) sum += r;
    const double mean = sum / static_cast<double>(records.size());
    double squares = 0.0;
    for (double r : records) squares += (r - mean) * (r - mean);
    const double rms = std::sqrt(squares / static_cast<double>(records.size()));
    log::Info("Current {:.1f} ms, RANSAC {:.1f} ± {:.1f} ms, INL {}, RNS {}, Tot {:.1f} ± {:.1f} ms",
              records.back() * 1000, estimate.mean * 1000, estimate.deviation * 1000, estimate.inliers,
              estimate.spread, mean * 1000, rms * 1000);
    bookFlags_ |= 1u << LoopSlot();
    ++stepCounter_;
}

OffsetCalibration::TapOutcome OffsetCalibration::Tap(double age) {
    TapOutcome outcome;
    // The age moves the position back to the moment of the touch: at 1.58 with age -0.03 the error
    // is 1.58 - 0.03 - 1.5 = 0.05, a late tap. The position stays below 2.0, so a tap just after
    // the wrap gives an error near -1.5 and fails either reach.
    const double error = LoopPosition() + age - zeroTimePoint;
    const bool slotFree = (bookFlags_ & (1u << LoopSlot())) == 0;
    if (currentStep_ == 0 || currentStep_ == 1) {
        const double reach = currentStep_ == 0 ? kVideoReach : kAudioReach;
        if (!slotFree || std::fabs(error) >= reach) return outcome;
        auto& records = currentStep_ == 0 ? step1Record_ : step2Record_;
        records.push_back(error);
        Accept(records, currentStep_ == 0 ? kVideoInlier : kAudioInlier);
        outcome.accepted = true;
        if (from_ == EnterFrom::BeforeIntro && stepCounter_ >= kTapsBeforeIntro) {
            Save();
            outcome.advanced = true;
        }
        return outcome;
    }
    if (currentStep_ == 2) {
        outcome.accepted = true;
        // At position 1.56 c is -0.06: late, and the up suggestion becomes +0.06. Applied, it sets
        // the clock back by as much, so the same timing then reads 1.50. A tap within 0.02 s
        // leaves an earlier suggestion standing.
        const float c = static_cast<float>(zeroTimePoint - LoopPosition());
        if (c < -kOnTime) {
            upSuggestion_ = -c;
            upInteractable_ = true;
            downInteractable_ = false;
            outcome.mark = TapMark::Late;
        } else if (c > kOnTime) {
            downSuggestion_ = -c;
            downInteractable_ = true;
            upInteractable_ = false;
            outcome.mark = TapMark::Early;
        } else {
            outcome.mark = TapMark::OnTime;
        }
    }
    return outcome;
}

void OffsetCalibration::AfterTaps() {
    if (from_ != EnterFrom::Settings) return;
    const int64_t k = LoopIndex();
    // Within a step the counter follows the loops even without taps and does not fall: loop 5 with
    // 3 taps gives 5, and from loop 16 on it stays at 16.
    stepCounter_ = static_cast<int>(std::min<int64_t>(std::max<int64_t>(k, stepCounter_), maxTapCount_));
}

bool OffsetCalibration::SaveInteractable() const {
    if (currentStep_ >= 2) return true;
    const auto& records = StepRecords(currentStep_);
    // The mean of no records is no offset: the button waits for the step's first tap.
    if (records.empty()) return false;
    if (from_ != EnterFrom::Settings) return false;
    const OffsetEstimate estimate = RANSAC(records, currentStep_ == 0 ? kVideoInlier : kAudioInlier, kSpread);
    // Six records near the mean are enough; failing that, the button opens at the twelfth record,
    // however scattered they are.
    return estimate.spread >= kSpreadToUnlock || static_cast<int>(records.size()) > kRecordsToUnlock;
}

bool OffsetCalibration::CounterHighlighted() const {
    if (currentStep_ >= 2) return false;
    const auto& records = StepRecords(currentStep_);
    if (records.empty()) return false;
    return RANSAC(records, currentStep_ == 0 ? kVideoInlier : kAudioInlier, kSpread).inliers >= kInliersToHighlight;
}

bool OffsetCalibration::Save() {
    stepCounter_ = 0;
    bookFlags_ = 0;
    ++currentStep_;
    if (currentStep_ == totalStep) {
        preferences_.SetFloat(kDrawOffsetKey, drawOffset_);
        preferences_.SetFloat(kSoundOffsetKey, soundOffset_);
        if (auto error = preferences_.Save()) log::Error("Calibration: the offsets could not be stored: {}", *error);
        return true;
    }
    if (currentStep_ == 2) {
        // Both estimates wait for this step, since the offsets feed UpdateClock and an earlier
        // change would shift the errors still being recorded in step 1.
        drawOffset_ = static_cast<float>(RANSAC(step1Record_, kVideoInlier, kSpread).mean);
        soundOffset_ = static_cast<float>(RANSAC(step2Record_, kAudioInlier, kSpread).mean);
    }
    return false;
}

void OffsetCalibration::AddVideo(float delta) { drawOffset_ = std::clamp(drawOffset_ + delta, -kMaxOffset, kMaxOffset); }
void OffsetCalibration::AddAudio(float delta) {
    soundOffset_ = std::clamp(soundOffset_ + delta, -kMaxOffset, kMaxOffset);
}

void OffsetCalibration::ApplyUpSuggestion() {
    soundOffset_ = std::clamp(soundOffset_ + upSuggestion_, -kMaxOffset, kMaxOffset);
    upSuggestion_ = 0.0f;
    upInteractable_ = false;
}

void OffsetCalibration::ApplyDownSuggestion() {
    soundOffset_ = std::clamp(soundOffset_ + downSuggestion_, -kMaxOffset, kMaxOffset);
    downSuggestion_ = 0.0f;
    downInteractable_ = false;
}

void OffsetCalibration::HitSoundOn() {
    // Entered muted, the stored volume was 0: switching on must give a sound.
    const float volume = savedHitSoundVolume_ > 0.0f ? savedHitSoundVolume_ : kDefaultHitSoundVolume;
    preferences_.SetFloat(kVolumeKey, volume);
}

// savedHitSoundVolume_ keeps the volume read at construction, so HitSoundOn can bring it back
// after this zero.
void OffsetCalibration::HitSoundOff() { preferences_.SetFloat(kVolumeKey, 0.0f); }

bool OffsetCalibration::IsHitSoundOn() const { return preferences_.GetFloat(kVolumeKey, kDefaultHitSoundVolume) > 0.0f; }

}  // namespace zv
