// One play's judging without a scene: builds a judger per note and snake segment from the chart, pumps the
// frame's touch events through the touch layer into the judge core, and keeps combo, misses and score. The play
// controller is its host; views and displays hear it through JudgeEvents.
#pragma once
#include "play/judge/fluid_touch.h"
#include "play/judge/judge_events.h"
#include "play/judge/judge_system.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zv {

class Chart;
class SnakeEventGroup;
class SnakeSubEvent;

// What judging needs of the play controller.
class JudgeHost {
public:
    virtual ~JudgeHost() = default;
    virtual void AddHP(EJudgeResult result, float multiplier) = 0;
    virtual void AddHPSpecial(int delta) = 0;
    virtual void ActivateAPFCEffect(bool isFC) = 0;
    // The song sounds (not only scheduled): touches are judged only then.
    [[nodiscard]] virtual bool IsSongPlaying() const = 0;
    // A touch that first lands on a button of the play's interface is not judged.
    [[nodiscard]] virtual bool TouchOverInterface(const JudgeTouch&) const { return false; }
};

struct JudgeOptions {
    std::string trackAddress;
    bool allowCVNotes = false;
    bool tslNotes = false;
    bool w4tSpShow = false;
    bool battle = false;
    int earlyLateDisplay = 0;  // 0: goods only, 1: perfects and goods, else none
};

class JudgeSession {
public:
    JudgeSession(Chart& chart, const JudgeClocks& clocks, JudgeHost& host, FluidTouchExp::Normaliser normalise,
                 JudgeOptions options);
    JudgeSession(const JudgeSession&) = delete;
    JudgeSession& operator=(const JudgeSession&) = delete;
    ~JudgeSession();

    // The late phase of a frame: the frame's events in stamp order, then judging, lapses and score.
    void Pump(std::span<const TouchEvent> events);
    // Once a frame, before the pump: the miss meter refills a step a second; `gameTime` paces battle reports.
    void Update(float frameDelta, double gameTime);

    [[nodiscard]] JudgeSystem& System() { return system_; }
    [[nodiscard]] const JudgeSystem& System() const { return system_; }
    [[nodiscard]] FluidTouchExp& Touches() { return touches_; }

    JudgeEvents events;

    // Written here, read by the controller and the record.
    int all = 0;        // slots to judge
    int hit = 0;        // combo
    int maxCombo = 0;
    int missIndicator = 3;
    int trueScore = 0;
    bool isFc = true;
    bool isAp = true;
    int stageCV = 0;
    // The special CV notes of the chart, and those of them decrypted so far; both 0 unless CV notes are allowed.
    [[nodiscard]] int SpecialCVDec() const { return specialCVDec_; }
    [[nodiscard]] int SpecialCVAll() const { return specialCVAll_; }

    // Set by the launchers before the play: a special CV chart fails when one of its CV notes is not perfect.
    inline static bool SpecialCVSuddenDeath = true;

private:
    void RegistrarStart(Chart& chart);
    void RegisterSegment(SnakeEventGroup& snake, const SnakeSubEvent& head, const SnakeSubEvent& tail, bool isFirst,
                         bool isLast);
    void OnSlotChange(const JudgeSlot& slot, EJudgeResult result);
    void OnNoteChange(NoteEvent& note, EJudgeResult result);
    void HandleSpecialCV(EJudgeResult result);
    void HandleTSLLost();
    void HintsAfter(int early, int late, int earlyGood, int lateGood);
    [[nodiscard]] double DueIn(float noteTime) const;

    const JudgeClocks* clocks_;
    JudgeHost* host_;
    JudgeOptions options_;
    JudgeSystem system_;
    FluidTouchExp touches_;
    std::vector<int> dropped_;  // scratch: ended touches let go after the pump
    float nextMissIndicatorUp_ = 0.0f;
    int savedMisses_ = 0;
    double gameTime_ = 0.0;
    double lastEventTime_ = -1.0e9;
    float stageCVCooldown_ = -5.0f;
    int specialCVDec_ = 0;
    int specialCVAll_ = 0;
    int specialCVSeen_ = 0;
};

// The observatory's direction of a note from its x in the frame: -2 on the left edge to 2 on the right.
[[nodiscard]] int DirectionOfX(float x);

}  // namespace zv
