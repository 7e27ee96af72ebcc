// One judgeable unit (a note, or a half beat of a snake) with its result, and the counters of results over a play.
// Every consequence of a judgement hangs on the slot's change event.
#pragma once
#include "play/judge/judge_result.h"

#include <array>
#include <functional>
#include <vector>

namespace zv {

class JudgeSlot {
public:
    using ChangeHandler = std::function<void(EJudgeResult oldResult, EJudgeResult newResult)>;

    JudgeSlot() : JudgeSlot(0.0f, false) {}
    JudgeSlot(float perfectTime, bool shouldIgnore);
    virtual ~JudgeSlot() = default;
    JudgeSlot(const JudgeSlot&) = delete;
    JudgeSlot& operator=(const JudgeSlot&) = delete;

    [[nodiscard]] EJudgeResult Result() const { return result_; }
    // Subscribers hear (old, new) before the value is stored, so Result() still reads the old one inside them;
    // scores rest on that order. Setting the current value raises nothing.
    void SetResult(EJudgeResult result);

    // Subscribers run in subscription order.
    void SubscribeResultChange(ChangeHandler handler) { handlers_.push_back(std::move(handler)); }

    [[nodiscard]] virtual float HPMultiplier() const { return hpMultiplier_; }
    void SetHPMultiplier(float multiplier) { hpMultiplier_ = multiplier; }

    float PerfectTime = 0.0f;  // judge-clock seconds
    bool ShouldBeJudged = true;

private:
    EJudgeResult result_ = EJudgeResult::Uninitialized;
    float hpMultiplier_ = 1.0f;
    std::vector<ChangeHandler> handlers_;
};

// How many slots hold each result.
class JudgeSlotCounter {
public:
    JudgeSlotCounter& AddCount(EJudgeResult result, int delta);
    [[nodiscard]] int GetCount(EJudgeResult result) const;
    JudgeSlotCounter& operator+(EJudgeResult result) { return AddCount(result, 1); }
    JudgeSlotCounter& operator-(EJudgeResult result) { return AddCount(result, -1); }

private:
    std::array<int, static_cast<int>(EJudgeResult::Count)> counts_{};
};

}  // namespace zv
