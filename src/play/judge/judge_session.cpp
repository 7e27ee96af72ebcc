/*
 * Runs the judging of one play: it registers judgers for the chart's tap and link notes and snake
 * segments, feeds them touches, and turns slot changes into combo, health, score and events.
 * Construction does all the registering; after that Update advances the game time and the miss
 * meter, while Pump takes the frame's touches and then compares the judge's counters to choose
 * hints and refresh the border. The handlers hold this session and pointers into the chart, so the
 * session must stay at its address and the chart must outlive the judging.
 */
#include "play/judge/judge_session.h"

#include "base/log.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/note_type_mask.h"
#include "content/chart/snake_event_group.h"
#include "core/handover/global_static_info.h"
#include "play/judge/judge_positioning.h"
#include "play/judge/one_slot_judgers.h"
#include "play/judge/play_score.h"
#include "play/judge/slider_judge.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
constexpr int kSpecialCVCost = 100'000;
constexpr int kFatal = 1'000'000;
constexpr float kStageCVStep = 3.0f;        // the crack grows at most one stage in this many seconds
constexpr double kBattleReportGap = 0.1;    // seconds of game time between two score reports
constexpr int kCornerConePool = 4;
constexpr int kConeCombo = 10;
constexpr int kBackgroundConeCombo = 50;
constexpr int kMissMeterFull = 3;
constexpr const char* kWheelTrack = "s/wheelof4tune";

template <class Judger>
Judger& Register(JudgeSystem& system, const NoteEvent& note, const NoteTimer& timer) {
    auto made = std::make_unique<Judger>(std::make_unique<NotePositioner>(note), timer,
                                         std::make_unique<NoteTimeProvider>(note));
    // The reference stays good after the move below, since only ownership of the heap object
    // passes to the system.
    Judger& judger = *made;
    system.RegisterJudger(std::move(made));
    return judger;
}

}  // namespace

// Maps x to a signed step, one per 4 units with 0 around x = 6: x = 2 gives -1, 6 gives 0, 10
// gives 1. Under the default rounding mode halves go to the even number, so x = 0 (-1.5) gives -2
// and x = 12 (1.5) gives 2.
int DirectionOfX(float x) { return static_cast<int>(std::nearbyint((x + 2.0f) * 0.25f - 2.0f)); }

JudgeSession::JudgeSession(Chart& chart, const JudgeClocks& clocks, JudgeHost& host,
                           FluidTouchExp::Normaliser normalise, JudgeOptions options)
    : clocks_(&clocks), host_(&host), options_(std::move(options)), system_(clocks), touches_(std::move(normalise)) {
    system_.onSuperPerfect = [this] { host_->AddHP(EJudgeResult::Decrypted, 0.0f); };
    RegistrarStart(chart);
    // Ignored slots are left out of the total that the score functions receive, so this must
    // follow the registration.
    all = static_cast<int>(system_.Slots().size()) - system_.GetIgnoreCount();
    // Subscribed after registration, so these run after the counters and the per-note handlers.
    for (JudgeSlot* slot : system_.Slots()) {
        slot->SubscribeResultChange([this, slot](EJudgeResult, EJudgeResult now) { OnSlotChange(*slot, now); });
    }
    dropped_.reserve(16);
}

JudgeSession::~JudgeSession() = default;

void JudgeSession::RegistrarStart(Chart& chart) {
    stageCV = specialCVDec_ = specialCVAll_ = specialCVSeen_ = 0;
    // Starts far enough below zero that the first special note may grow the crack at any snapshot
    // later than -2.
    stageCVCooldown_ = -5.0f;
    const NoteTimer& timer = NoteTimer::Shared();
    for (NoteEvent* note : chart.noteEvents) {
        const int mask = NoteTypeMask::FromNoteEvent(note);
        OneSlotJudgeTouching* judger = nullptr;
        // The mask may hold no bit but Tap here, and no bit but Link below; a note that mixes in
        // any other kind gets no judger from this loop.
        if ((mask & ~NoteTypeMask::Tap) == 0) {
            judger = &Register<TapJudgeTouching>(system_, *note, timer);
        } else if ((mask & ~NoteTypeMask::Link) == 0) {
            judger = &Register<LinkJudgeTouching>(system_, *note, timer);
        }
        if (note->specialCV && options_.allowCVNotes) ++specialCVAll_;
        if (judger != nullptr) {
            judger->Slot().SubscribeResultChange([this, note](EJudgeResult, EJudgeResult now) { OnNoteChange(*note, now); });
        }
    }
    for (SnakeEventGroup* snake : chart.snakes) {
        // A segment needs two points, and the std::next below relies on this check. A snake of n
        // points yields n - 1 segments; with two points the single segment is both first and last.
        if (snake->subs.size() < 2) continue;
        auto head = snake->subs.begin();
        const SnakeSubEvent* first = *head;
        const SnakeSubEvent* last = *snake->subs.rbegin();
        for (auto tail = std::next(head); tail != snake->subs.end(); ++head, ++tail) {
            RegisterSegment(*snake, **head, **tail, *head == first, *tail == last);
        }
    }
}

void JudgeSession::RegisterSegment(SnakeEventGroup& snake, const SnakeSubEvent& head, const SnakeSubEvent& tail,
                                   bool isFirst, bool isLast) {
    // One judged end is enough to keep the segment; it is dropped only when both ends are
    // unjudged.
    if (head.HasFlag(NoteFlags::NoJudge) && tail.HasFlag(NoteFlags::NoJudge)) return;
    const bool tapHead = DescribeSnakeHead(snake).isTapHead;
    const bool skipFirst = isFirst && tapHead;
    auto made = std::make_unique<SliderJudgeTouching>(NoteTimer::Shared(), skipFirst, isLast, head, tail);
    SliderJudgeTouching& judger = *made;
    system_.RegisterJudger(std::move(made));
    // A judger may come back without slots, and front() and back() below need at least one.
    if (judger.Slots().empty()) return;
    SnakeEventGroup* group = &snake;
    const SnakeSubEvent* h = &head;
    if (isFirst) {
        // A tap head is left out, so its special mark is neither counted nor charged through the
        // segment.
        const bool cvHead = head.specialCV && !tapHead && options_.allowCVNotes;
        if (cvHead) ++specialCVAll_;
        judger.Slots().front()->SubscribeResultChange([this, group, h, cvHead](EJudgeResult, EJudgeResult r) {
            events.observatoryJudge.Emit(r, DirectionOfX(h->X()));
            if (h->specialTSL != 0 && r == EJudgeResult::Lost) HandleTSLLost();
            if (cvHead && (IsHit(r) || r == EJudgeResult::Lost)) HandleSpecialCV(r);
            if (!IsHit(r)) return;
            events.hitSound.Emit(2, DueIn(h->ToTimeFloat()));
            events.snakeHeadHit.Emit(*group, *h);
        });
    }
    if (isLast) {
        const SnakeSubEvent* t = &tail;
        judger.Slots().back()->SubscribeResultChange([this, t](EJudgeResult, EJudgeResult r) {
            events.observatoryJudge.Emit(r, DirectionOfX(t->X()));
            if (IsHit(r)) events.hitSound.Emit(4, DueIn(t->ToTimeFloat()));
        });
    }
    judger.slotsOnStateChange.Connect([this, group](float time, glm::vec2 position, EJudgeResult, EJudgeResult now, bool real) {
        if (real) events.observatoryJudge.Emit(now, DirectionOfX(position.x));
        // A lapse of holding that is not real still reads Lost: the snake shows as let go.
        if (IsHit(now) || now == EJudgeResult::Lost) group->happy = IsHit(now);
        events.snakeState.Emit(*group, time, position, now, real);
    }).Release();
}

// Seconds left until the note's own time: a note at 12.50 judged at 12.44 books its sound 0.06 s
// ahead, and one judged late plays at once.
double JudgeSession::DueIn(float noteTime) const {
    return std::max(0.0, static_cast<double>(noteTime) - static_cast<double>(system_.JudgeTimeVar()));
}

// Runs for every slot, snake slots included, and keeps what belongs to the play as a whole:
// health, combo, the full combo and all perfect flags, and the score reports.
void JudgeSession::OnSlotChange(const JudgeSlot& slot, EJudgeResult r) {
    if (slot.ShouldBeJudged) host_->AddHP(r, slot.HPMultiplier());
    if (IsHit(r)) {
        ++hit;
        maxCombo = std::max(maxCombo, hit);
        if (r == EJudgeResult::Received) {
            // May drop below zero for a moment; Update clamps it.
            --missIndicator;
            nextMissIndicatorUp_ = 1.0f;
            isAp = false;
        }
        events.comboShine.Emit(isFc, isAp);
        events.borderRefresh.Emit(isFc, isAp, std::nullopt);
    } else if (r == EJudgeResult::Lost) {
        hit = 0;
        missIndicator = 0;
        nextMissIndicatorUp_ = 1.0f;
        isFc = isAp = false;
    }
    // A combo of 50 satisfies both tests and fires both effects.
    if (hit > 0) {
        if (hit % kConeCombo == 0) events.cornerCones.Emit(kCornerConePool);
        if (hit % kBackgroundConeCombo == 0) events.backgroundCone.Emit();
    }
    const JudgeSlotCounter& count = system_.SlotCount;
    // Nothing lost and nothing left to judge means a full combo. The flag passed to the host is
    // true when at least one good was among the judgements, so false stands for all perfect.
    if (count.GetCount(EJudgeResult::Lost) == 0 && count.GetCount(EJudgeResult::None) == 0) {
        events.forgotNothing.Emit();
        host_->ActivateAPFCEffect(count.GetCount(EJudgeResult::Received) > 0);
    }
    if (options_.battle) {
        const JudgeTally tally{count.GetCount(EJudgeResult::Decrypted), count.GetCount(EJudgeResult::Received),
                               count.GetCount(EJudgeResult::Lost), system_.imperfectEarly + system_.imperfectLate};
        // A change inside the gap sends no report: after one at 10.00 s, a judgement at 10.05 s is
        // passed over. The tallies are running totals, so the next report still includes it, but
        // isMiss speaks only of the change that sent the report.
        if (gameTime_ - lastEventTime_ >= kBattleReportGap) {
            lastEventTime_ = gameTime_;
            events.battleScore.Emit({ScoreOf(tally, all), tally.decrypted + tally.received + tally.lost, tally.imperfect,
                                     tally.received, tally.lost, r == EJudgeResult::Lost});
        }
    }
}

// Handles tap and link notes; snake segments have their own handlers. Anything but a hit or a miss
// stops after the observatory event, so the note stays visible.
void JudgeSession::OnNoteChange(NoteEvent& note, EJudgeResult r) {
    events.observatoryJudge.Emit(r, DirectionOfX(note.X()));
    if (!IsHit(r) && r != EJudgeResult::Lost) return;
    if (note.specialTSL != 0 && r == EJudgeResult::Lost && options_.tslNotes && !options_.w4tSpShow) {
        if (GlobalStaticInfo::TSLIsClear) log::Info("special note lost, clear mark removed");
        GlobalStaticInfo::TSLIsClear = false;
        HandleTSLLost();
    }
    if (note.specialCV && options_.allowCVNotes) HandleSpecialCV(r);
    // Hidden before the event goes out, because noteJudged promises its listeners a view that is
    // already gone.
    note.SetHidden(true);
    events.noteJudged.Emit(note, r);
    if (!IsHit(r)) return;
    const bool link = (NoteTypeMask::FromNoteEvent(&note) & NoteTypeMask::Link) != 0;
    // A link's sound waits for the note's time when it is judged early, while a tap sounds at
    // once.
    events.hitSound.Emit(link ? 1 : 0, link ? DueIn(note.ToTimeFloat()) : 0.0);
}

// Each special note costs health whatever its result. With sudden death on, the last one also
// deals the fatal cost unless all were perfect: with three notes and two perfects, the third call
// finds 2 < 3.
void JudgeSession::HandleSpecialCV(EJudgeResult r) {
    host_->AddHPSpecial(-kSpecialCVCost);
    ++specialCVSeen_;
    if (r == EJudgeResult::Decrypted) ++specialCVDec_;
    if (specialCVSeen_ == specialCVAll_ && specialCVDec_ < specialCVSeen_ && SpecialCVSuddenDeath) {
        host_->AddHPSpecial(-kFatal);
    }
    // Growth at 10.0 s blocks the next until the snapshot passes 13.0 s; special notes in between
    // still cost health.
    if (system_.currentTimeSnapshot > stageCVCooldown_ + kStageCVStep) {
        stageCVCooldown_ = system_.currentTimeSnapshot;
        ++stageCV;
    }
}

void JudgeSession::HandleTSLLost() {
    if (options_.trackAddress != kWheelTrack) return;
    log::Info("special note of the wheel lost: the play fails");
    host_->AddHPSpecial(-kFatal);
}

// Refills the miss meter by one step for each second without a good or a miss, since both restart
// the countdown. A long frame adds one step at most. Call it before Pump, so that the gap between
// score reports is measured with this frame's time.
void JudgeSession::Update(float frameDelta, double gameTime) {
    gameTime_ = gameTime;
    nextMissIndicatorUp_ -= frameDelta;
    if (nextMissIndicatorUp_ < 0.0f) {
        ++missIndicator;
        nextMissIndicatorUp_ = 1.0f;
    }
    missIndicator = std::clamp(missIndicator, 0, kMissMeterFull);
}

void JudgeSession::Pump(std::span<const TouchEvent> frameEvents) {
    const bool playing = host_->IsSongPlaying();
    // All events go in before any judging, so a finger that lands and lifts within one frame is
    // still in `possible`, unconsumed, and gets its one judgement.
    for (const TouchEvent& event : frameEvents) touches_.Process(event);
    // Taken before judging, so that the differences passed to HintsAfter cover this frame alone.
    const int early = system_.imperfectEarly;
    const int late = system_.imperfectLate;
    const int earlyGood = system_.worseEarly;
    const int lateGood = system_.worseLate;
    dropped_.clear();
    for (auto& [id, entry] : touches_.possible) {
        JudgeTouch& touch = *entry;
        const bool consumed = touch.userData.consumedTap;
        // Ids are collected and erased after the loop, as erasing the current map entry here would
        // break the iteration.
        if (!touch.touch.onGoing) dropped_.push_back(id);
        if (consumed && !touch.touch.onGoing) continue;
        // Tested only while the touch is unconsumed. A touch over the interface loses its tap and
        // skips this frame; if it goes on, later frames pass it to the judges as consumed.
        if (!consumed && host_->TouchOverInterface(touch)) {
            touch.userData.consumedTap = true;
            continue;
        }
        // While the song is stopped the touch is not marked as consumed.
        if (!playing) continue;
        system_.UpdateJudges(touch);
        touch.userData.consumedTap = true;
    }
    // An ended touch is seen in the frame that processed its end, then let go.
    for (const int id : dropped_) touches_.possible.erase(id);
    system_.UpdateTime();
    HintsAfter(system_.imperfectEarly - early, system_.imperfectLate - late, system_.worseEarly - earlyGood,
               system_.worseLate - lateGood);

    const JudgeSlotCounter& count = system_.SlotCount;
    const JudgeTally tally{count.GetCount(EJudgeResult::Decrypted), count.GetCount(EJudgeResult::Received),
                           count.GetCount(EJudgeResult::Lost), system_.imperfectEarly + system_.imperfectLate};
    const int misses = tally.imperfect + tally.received + tally.lost;
    // Only a rise in judgements short of a clean perfect can lower the best reachable score, so
    // the border hears of it once per frame, even when several fall together.
    if (misses > savedMisses_) {
        events.borderRefresh.Emit(isFc, isAp, BestReachableScore(tally, all));
        savedMisses_ = misses;
    }
    trueScore = ScoreOf(tally, all);
}

// Mode 0 hints at goods only, always bold; mode 1 adds early and late perfects, bold only when
// that side had a good; other values show nothing. Early wins when both sides occur: in mode 1,
// one early perfect and one late good give a plain Early hint.
void JudgeSession::HintsAfter(int early, int late, int earlyGood, int lateGood) {
    if (options_.earlyLateDisplay == 0) {
        if (earlyGood > 0) {
            events.hint.Emit(HintSide::Early, true);
        } else if (lateGood > 0) {
            events.hint.Emit(HintSide::Late, true);
        }
    } else if (options_.earlyLateDisplay == 1) {
        if (early > 0 || earlyGood > 0) {
            events.hint.Emit(HintSide::Early, earlyGood > 0);
        } else if (late > 0 || lateGood > 0) {
            events.hint.Emit(HintSide::Late, lateGood > 0);
        }
    }
}

}  // namespace zv
