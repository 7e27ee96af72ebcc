/*
 * Judges single notes: a touch yields a ranked candidate, and the core calls OnQueueHit on the
 * winners, which sets the slot's result. A tap is timed by the moment its touch began, while a
 * link also accepts the current frame's time. A slot that leaves its window with no result becomes
 * Lost in UpdateTimeState. Hits on taps also feed the early and late counters and the timing
 * histograms.
 */
#include "play/judge/one_slot_judgers.h"

#include "core/handover/global_static_info.h"
#include "play/judge/judge_system.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
constexpr float kEarlyLateMargin = 0.03f;     // a perfect further off the note than this is early or late
constexpr float kActiveBefore = 1.0f;
constexpr float kActiveAfter = 1.5f;
constexpr float kBinSeconds = 0.005f;
constexpr int kBinCount = 40;
constexpr float kCentreBonusSeconds = 0.002f;  // a touch at a note's centre ranks it this much earlier
constexpr float kLinkLead = 0.03f;
constexpr float kLinkTail = 2.5f;
constexpr int kFlagLate = 2;
constexpr int kFlagEarly = 4;
constexpr int kFlagMask = 7;
}  // namespace

// The slot is built from the two members, not from the parameters, which are already moved from;
// both members must therefore stay declared before slot_.
OneSlotJudgeTouching::OneSlotJudgeTouching(std::unique_ptr<IJudgePositioning> position, const IJudgeTiming& timing,
                                           std::unique_ptr<INoteTimeProvider> noteTime)
    : positioning_(std::move(position)),
      timing_(&timing),
      noteTime_(std::move(noteTime)),
      slot_(noteTime_->NoteTime(), IgnoredBy(*positioning_)) {}

// Only a NotePositioner can mark a note as fake; a note with another kind of positioning is always
// judged.
bool OneSlotJudgeTouching::IgnoredBy(const IJudgePositioning& positioning) {
    const auto* note = dynamic_cast<const NotePositioner*>(&positioning);
    return note != nullptr && note->ShouldIgnore();
}

Segment OneSlotJudgeTouching::Dimension() const {
    return {slot_.PerfectTime - kActiveBefore, slot_.PerfectTime + kActiveAfter};
}

void OneSlotJudgeTouching::OnRegister(JudgeSystem& judgeSystem) { judgeSystem.RegisterSlot(slot_); }

void OneSlotJudgeTouching::OnQueueHit(JudgeSystem&, const TouchingHitCallback& hit) { slot_.SetResult(hit.MessageResult); }

void OneSlotJudgeTouching::UpdateTouchingState(JudgeSystem& judgeSystem, float, const JudgeTouch& touch,
                                               std::vector<TouchingHitCallback>& results) {
    if (slot_.Result() != EJudgeResult::None) return;
    // The start of the touch is judged rather than the frame's time, so a late frame does not make
    // a hit late.
    const float tt = static_cast<float>(judgeSystem.MatchTouchTime(touch.startTime));
    const float nt = noteTime_->NoteTime();
    if (!timing_->IsJudgable(tt, nt) || !positioning_->Contains(touch.userData.normalizedPosition)) return;
    const TimingAnswer answer = timing_->TimeToResultWithPriority(tt, nt);
    int flag = 0;
    if (tt > nt + kEarlyLateMargin) {
        flag = kFlagLate;
    } else if (tt < nt - kEarlyLateMargin) {
        flag = kFlagEarly;
    }
    // Written for every candidate, even one that then loses the ranking; the last one written
    // stays.
    OffsetDisplayData = {true, static_cast<int>(std::nearbyint((tt - nt) * 1000.0f))};
    // Bin 20 starts at the note itself. A touch 0.042 s late gives 28.4, so bin 28, and with the
    // late flag the key is 28 * 8 + 2 = 226. A touch 0.12 s early gives -4 and is clamped to bin
    // 0.
    const float rawBin = (tt - nt) / kBinSeconds + 20.0f;
    const int bin = static_cast<int>(std::floor(std::clamp(rawBin, 0.0f, static_cast<float>(kBinCount - 1))));
    // Lower ranks win: priority first, then note time less the centre bonus. A weight of 1 makes a
    // note at 10.000 rank as 9.998, ahead of an equally timed note touched off centre.
    results.push_back({this,
                       {answer.priority, slot_.PerfectTime - kCentreBonusSeconds * positioning_->Weight(touch.userData.normalizedPosition)},
                       flag + bin * 8,
                       answer.result});
}

void OneSlotJudgeTouching::UpdateTimeState(JudgeSystem&, float t) {
    // A note still to come is not judgeable either, so the time check is what keeps it from being
    // lost before its window opens.
    if (slot_.Result() == EJudgeResult::None && !timing_->IsJudgable(t, noteTime_->NoteTime()) &&
        t > slot_.PerfectTime + kEarlyLateMargin) {
        slot_.SetResult(EJudgeResult::Lost);
    }
}

void TapJudgeTouching::UpdateTouchingState(JudgeSystem& judgeSystem, float currentTime, const JudgeTouch& touch,
                                           std::vector<TouchingHitCallback>& results) {
    if (Ignored() || touch.userData.consumedTap) return;
    OneSlotJudgeTouching::UpdateTouchingState(judgeSystem, currentTime, touch, results);
}

void TapJudgeTouching::OnQueueHit(JudgeSystem& judgeSystem, const TouchingHitCallback& hit) {
    if (Ignored()) return;
    // The slot's subscribers run inside this call, before the counters below include this hit.
    OneSlotJudgeTouching::OnQueueHit(judgeSystem, hit);
    const int bin = hit.MessageKey >> 3;
    if (hit.MessageResult == EJudgeResult::Decrypted) {
        switch (hit.MessageKey & kFlagMask) {
            case kFlagLate: ++judgeSystem.imperfectLate; break;
            case kFlagEarly: ++judgeSystem.imperfectEarly; break;
            default:
                if (judgeSystem.onSuperPerfect) judgeSystem.onSuperPerfect();
                break;
        }
        RecordTimingBin(bin);
    } else if (hit.MessageResult == EJudgeResult::Received) {
        // The frame's time decides the side of a good, not the touch's; stored splits rest on it.
        if (judgeSystem.currentTimeSnapshot > slot_.PerfectTime) ++judgeSystem.worseLate;
        // Strict comparisons on both sides: a good judged exactly at the note's time counts as
        // neither early nor late.
        if (judgeSystem.currentTimeSnapshot < slot_.PerfectTime) ++judgeSystem.worseEarly;
        RecordTimingBin(bin);
    }
}

LinkJudgeTouching::LinkJudgeTouching(std::unique_ptr<IJudgePositioning> position, const IJudgeTiming& timing,
                                     std::unique_ptr<INoteTimeProvider> noteTime)
    : OneSlotJudgeTouching(std::move(position), timing, std::move(noteTime)) {
    slot_.SetHPMultiplier(0.5f);
}

void LinkJudgeTouching::UpdateTouchingState(JudgeSystem& judgeSystem, float t, const JudgeTouch& touch,
                                            std::vector<TouchingHitCallback>& results) {
    if (Ignored()) return;
    // Here t is the frame's judge time, so a finger held since long before can still take the
    // link.
    if (t < slot_.PerfectTime - kLinkLead || t > slot_.PerfectTime + kLinkTail || slot_.Result() != EJudgeResult::None ||
        !positioning_->Contains(touch.userData.normalizedPosition)) {
        return;
    }
    const float nt = noteTime_->NoteTime();
    const float tt = static_cast<float>(judgeSystem.MatchTouchTime(touch.startTime));
    const EJudgeResult r1 = timing_->TimeToResultWithPriority(t, nt).result;
    const EJudgeResult r2 = timing_->TimeToResultWithPriority(tt, nt).result;
    // Passing needs a perfect from the frame's time or from the touch's start. A good never
    // becomes a candidate, so a link ends as perfect or lost.
    if (std::min(static_cast<int>(r1), static_cast<int>(r2)) != static_cast<int>(EJudgeResult::Decrypted)) return;
    // The key stays 0 and the base OnQueueHit applies it, so links add nothing to the early and
    // late counts or the histograms.
    results.push_back({this, {0, slot_.PerfectTime}, 0, EJudgeResult::Decrypted});
}

void RecordTimingBin(int bin) {
    bin = std::clamp(bin, 0, kBinCount - 1);
    auto& fine = GlobalStaticInfo::JudgeTimingStats5ms;
    auto& coarse = GlobalStaticInfo::JudgeTimingStats;
    // Bins 19 and 20, on either side of the note, share one fine bar, 19. In the coarse histogram
    // bins 18 to 21 all fall into bar 9, so its middle bar spans 10 ms each way.
    const std::size_t fineIndex = static_cast<std::size_t>(bin <= 19 ? bin : bin - 1);
    const std::size_t coarseIndex = static_cast<std::size_t>(bin <= 19 ? bin / 2 : bin / 2 - 1);
    if (fineIndex < fine.size()) ++fine[fineIndex];
    if (coarseIndex < coarse.size()) ++coarse[coarseIndex];
}

}  // namespace zv
